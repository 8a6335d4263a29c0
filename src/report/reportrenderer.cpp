/*
 * Draws one page of a layout by turning its millimetre positions into device pixels. drawPage does
 * the common work and hands each text with its baseline to a callable: renderPage passes one that
 * uses QPainter::drawText, PageRenderer one that uses its LineShaper. renderPage works out the
 * font and ascent on each call, while PageRenderer keeps them from its constructor for all its
 * pages.
 */
#include "reportrenderer.h"

#include "qtsupport/qtext.h"

#include "fontmeasure.h"
#include "pagetexts.h"
#include "reportgeometry.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

namespace cercles::report {

namespace {

// The font is sized for the scale asked for, whatever resolution the device reports.
QFont pageFont(const QPainter& painter, double dotsPerMm)
{
    QFont font = reportFont();
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // Qt turns points into pixels with the device's own resolution, so the size is corrected by
    // the ratio of the two scales. At 192 dots per inch asked for on a 96 dpi device, 10 points
    // become 20; when both agree, the size stays 10.
    font.setPointSizeF(kFontPointSize * dotsPerMm * 25.4 / deviceDpi);
    return font;
}

// Sets the painter up for the page and hands every text with its baseline's left end to
// `draw`.
template <typename DrawText>
void drawPage(QPainter& painter, const ReportContent& content, const ReportLayout& layout,
              std::size_t pageIndex, double dotsPerMm, bool fillPaper, const QFont& font,
              double ascent, DrawText draw)
{
    // An index past the last page draws nothing, not even the white paper, and leaves the painter
    // untouched.
    if (pageIndex >= layout.pages.size())
        return;
    painter.save();
    if (fillPaper)
        painter.fillRect(QRectF(0, 0, kPaperWidthMm * dotsPerMm, kPaperHeightMm * dotsPerMm),
                         Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);

    forEachPageText(content, layout, pageIndex,
                    [&](double leftMm, double topMm, std::string_view text) {
                        // The layout gives the top of a line, but text is drawn from its baseline,
                        // hence the ascent. It is already in device pixels, so it is added after
                        // the scaling.
                        draw(QPointF(leftMm * dotsPerMm, topMm * dotsPerMm + ascent), text);
                    });
    painter.restore();
}

// Measures the font as the painter resolves it for its own device, since metrics taken for another
// resolution would shift every baseline. The save and restore leave the caller's font in place.
double ascentOn(QPainter& painter, const QFont& font)
{
    painter.save();
    painter.setFont(font);
    const double ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
    painter.restore();
    return ascent;
}

// Setting a font on a painter and reading it back gives the font adapted to the device, which is
// the one the shaper has to work with.
QFont resolvedOn(QPainter& painter, const QFont& font)
{
    painter.save();
    painter.setFont(font);
    const QFont resolved = painter.font();
    painter.restore();
    return resolved;
}

} // namespace

void renderPage(QPainter& painter, const ReportContent& content, const ReportLayout& layout,
                std::size_t pageIndex, double dotsPerMm, bool fillPaper)
{
    const QFont font = pageFont(painter, dotsPerMm);
    drawPage(painter, content, layout, pageIndex, dotsPerMm, fillPaper, font,
             ascentOn(painter, font), [&](QPointF baseline, std::string_view text) {
                 painter.drawText(baseline, toQString(text));
             });
}

// Members are initialised in the order the header declares them, whatever the order here. font_
// must stay declared before ascent_ and shaper_, which are both computed from it.
PageRenderer::PageRenderer(QPainter& painter, double dotsPerMm)
    : painter_(painter), dotsPerMm_(dotsPerMm), font_(pageFont(painter, dotsPerMm)),
      ascent_(ascentOn(painter, font_)), shaper_(resolvedOn(painter, font_), painter.device())
{
}

void PageRenderer::render(const ReportContent& content, const ReportLayout& layout,
                          std::size_t pageIndex, bool fillPaper)
{
    // drawPage restores the painter after each page, so the font and pen are set again every time;
    // only the measuring and the shaper's work carry over between pages.
    drawPage(painter_, content, layout, pageIndex, dotsPerMm_, fillPaper, font_, ascent_,
             [&](QPointF baseline, std::string_view text) {
                 shaper_.drawLine(painter_, baseline, text);
             });
}

} // namespace cercles::report
