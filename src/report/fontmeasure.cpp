/*
 * Measures text in the report font against a one-pixel image that is never painted: its resolution
 * sets the font's size in dots, and the results are scaled back to millimetres.
 */
#include "fontmeasure.h"

#include "qtsupport/qtext.h"

#include "reportgeometry.h"

#include <QFontMetricsF>
#include <QString>

namespace cercles::report {

QFont reportFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kFontPointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

FontMeasure::FontMeasure(int dotsPerInch)
    : device_(1, 1, QImage::Format_RGB32), font_(reportFont()), mmPerDot_(25.4 / dotsPerInch)
{
    // QImage takes whole dots per metre, hence the rounding to nearest: 1200 dpi is 47244.09,
    // stored as 47244.
    const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    device_.setDotsPerMeterX(dotsPerMetre);
    device_.setDotsPerMeterY(dotsPerMetre);
}

double FontMeasure::lineHeightMm() const
{
    return QFontMetricsF(font_, &device_).height() * mmPerDot_;
}

double FontMeasure::widthMm(std::string_view utf8) const
{
    return QFontMetricsF(font_, &device_).horizontalAdvance(toQString(utf8)) * mmPerDot_;
}

} // namespace cercles::report
