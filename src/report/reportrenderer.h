#pragma once

#include "reportcontent.h"
#include "reportlayout.h"

#include <cstddef>

class QPainter;

namespace cercles::report {

// Draws one laid-out page with the painter's origin at the paper's top-left corner and
// `dotsPerMm` device pixels to the millimetre. The same code draws the preview, the printed
// and the PDF pages. The paper is filled white only when asked (the screen needs it, paper
// does not).
void renderPage(QPainter& painter, const ReportContent& content, const ReportLayout& layout,
                std::size_t pageIndex, double dotsPerMm, bool fillPaper);

} // namespace cercles::report
