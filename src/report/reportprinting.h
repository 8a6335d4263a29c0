#pragma once

#include "report/reportcontent.h"
#include "reportlayout.h"
#include "reportprogress.h"

#include <cstddef>
#include <string>

class QIODevice;
class QPagedPaintDevice;

namespace cercles::report {

// Paints pages first..last (0-based, inclusive, clamped to the pages there are) of a laid-out
// report, `copies` times, one after the other. The device's page must be A4 portrait with its
// origin at the paper's corner. Printing the preview's own layout keeps the page numbers the
// user chose from the preview. Returns false when `progress` stopped it; `progress` is told
// after each page. It may run on a worker thread, with its own copies of the content and the
// layout, on a device that thread alone uses (no QPixmap is involved).
bool paintReport(QPagedPaintDevice& device, const ReportContent& content,
                 const ReportLayout& layout, std::size_t firstPage = 0,
                 std::size_t lastPage = SIZE_MAX, int copies = 1,
                 const ReportProgress& progress = {});

// The report as Qt's PDF engine draws it: A4 portrait, the same pages as the preview, text
// kept as text (the fonts embedded). It is written to `device` as the pages are drawn;
// returns false when `progress` stopped it, the document then being incomplete. The report's
// files go through writeTextPdf, far quicker; this is for the text that one cannot set.
bool paintReportPdf(QIODevice& device, const ReportContent& content,
                    const ReportProgress& progress = {});
std::string paintedReportPdfBytes(const ReportContent& content);

} // namespace cercles::report
