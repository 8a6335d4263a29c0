/*
 * Draws the current page of a report it does not own at the chosen zoom. show() and setZoom() only
 * store what to draw and ask for an update; paintEvent does the drawing. Its scale must match the
 * one pixelSize() uses, or the paper would not fit the widget.
 */
#include "pageview.h"

#include "report/reportgeometry.h"
#include "report/reportrenderer.h"

#include <QPainter>

#include <cmath>

namespace cercles {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

void PageView::show(const report::ReportContent* content, const report::ReportLayout* layout,
                    std::size_t page)
{
    content_ = content;
    layout_ = layout;
    page_ = page;
    update();
}

QSize PageView::pixelSize(double zoom, double dotsPerInch)
{
    // At zoom 1 and 96 dots per inch a millimetre takes 3.78 pixels: 100 mm would take 378 pixels,
    // and 402 with the surround of 12 on each side.
    const double dotsPerMm = zoom * dotsPerInch / 25.4;
    return {static_cast<int>(std::ceil(report::kPaperWidthMm * dotsPerMm)) + 2 * kSurroundPixels,
            static_cast<int>(std::ceil(report::kPaperHeightMm * dotsPerMm)) +
                2 * kSurroundPixels};
}

void PageView::setZoom(double zoom)
{
    zoom_ = zoom;
    setFixedSize(pixelSize(zoom_, logicalDpiX()));
    update();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double dotsPerMm = zoom_ * logicalDpiX() / 25.4;
    const QRectF paper(kSurroundPixels, kSurroundPixels, report::kPaperWidthMm * dotsPerMm,
                       report::kPaperHeightMm * dotsPerMm);
    // The shadow goes first, so that the paper covers all but its right and bottom edges.
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, Qt::white);
    if (!content_ || !layout_)
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moves the origin to the paper's corner, so the page is drawn without regard to the surround.
    painter.translate(paper.topLeft());
    report::renderPage(painter, *content_, *layout_, page_, dotsPerMm, false);
}

} // namespace cercles
