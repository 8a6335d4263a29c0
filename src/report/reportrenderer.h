#pragma once

#include "lineshaper.h"
#include "report/reportcontent.h"
#include "reportlayout.h"

#include <QFont>

#include <cstddef>

class QPainter;

namespace cercles::report {

// Draws one laid-out page with the painter's origin at the paper's top-left corner and
// `dotsPerMm` device pixels to the millimetre. The same code draws the preview, the printed
// and the PDF pages. The paper is filled white only when asked (the screen needs it, paper
// does not). Each line is shaped as it is drawn, which suits a page or two.
void renderPage(QPainter& painter, const ReportContent& content, const ReportLayout& layout,
                std::size_t pageIndex, double dotsPerMm, bool fillPaper);

// Draws many pages on one painter exactly as renderPage does, glyph for glyph, but sets the
// font up once and shapes each pair of neighbouring characters once for all of them, so that
// a long report costs little more than the glyphs it prints. The painter must be active, on
// the device the pages go to and without a transformation (the glyph positions are added up
// in device pixels, as drawText adds them there), for the renderer's whole life. One renderer serves one painting
// job on one thread; it holds no pixmap, so the job may paint a QImage, a QPdfWriter or a
// QPrinter on a worker thread.
class PageRenderer {
public:
    PageRenderer(QPainter& painter, double dotsPerMm);

    void render(const ReportContent& content, const ReportLayout& layout, std::size_t pageIndex,
                bool fillPaper);

private:
    QPainter& painter_;
    double dotsPerMm_;
    QFont font_;
    double ascent_ = 0;
    LineShaper shaper_;
};

} // namespace cercles::report
