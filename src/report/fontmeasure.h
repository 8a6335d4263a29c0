#pragma once

#include "textmeasure.h"

#include <QFont>
#include <QImage>

namespace cercles::report {

// Arial 10 pt; fontconfig gives its metric twin Liberation Sans where Arial is missing.
// Hinting is off so that a line takes the same room on screen, on paper and in a PDF.
QFont reportFont();

// The resolution the preview and PDF lay pages out at (QPdfWriter's own), so that both show
// the same pages.
inline constexpr int kReferenceDotsPerInch = 1200;

// The report font's measures at a given output resolution. Needs a QGuiApplication.
class FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(int dotsPerInch = kReferenceDotsPerInch);

    double lineHeightMm() const override;
    double widthMm(std::string_view utf8) const override;

private:
    QImage device_; // carries the resolution the font is resolved at
    QFont font_;
    double mmPerDot_;
};

} // namespace cercles::report
