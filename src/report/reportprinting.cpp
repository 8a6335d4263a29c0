/*
 * Paints laid-out pages on a Qt paged device, and builds on that to produce a PDF through
 * QPdfWriter. paintReport runs the page and copy loop with one painter and one PageRenderer for
 * the whole job. paintReportPdf sets up the writer, lays the report out at the writer's resolution
 * and calls paintReport; paintedReportPdfBytes does the same into a memory buffer.
 */
#include "reportprinting.h"

#include "fontmeasure.h"
#include "reportrenderer.h"

#include "engine/error.h"
#include "report/reportmessages.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdint>

namespace cercles::report {

bool paintReport(QPagedPaintDevice& device, const ReportContent& content,
                 const ReportLayout& layout, std::size_t firstPage, std::size_t lastPage,
                 int copies, const ReportProgress& progress)
{
    if (layout.pages.empty() || firstPage >= layout.pages.size())
        return true;
    const int dpi = device.logicalDpiY();
    // Clamping lets a caller pass SIZE_MAX for "to the end". The subtraction cannot wrap, as an
    // empty layout has already returned.
    lastPage = std::min(lastPage, layout.pages.size() - 1);
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(std::string(messages::kPrintCannotStart));
    const double dotsPerMm = dpi / 25.4;
    // Progress counts printed pages over all copies: pages 2 to 4 in 2 copies make 6. A copy count
    // below 1 is taken as 1, here and in the loop.
    const std::size_t pageCount = (lastPage - firstPage + 1) * std::max(1, copies);
    PageRenderer renderer(painter, dotsPerMm);
    std::size_t done = 0;
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (std::size_t page = firstPage; page <= lastPage; ++page) {
            // QPainter::begin already opens the first page, so newPage is called only between
            // pages, which includes the passage from one copy to the next.
            if (done > 0 && !device.newPage())
                throw Error(std::string(messages::kPrintCannotTurnPage));
            renderer.render(content, layout, page, false);
            ++done;
            if (progress && !progress(done, pageCount)) {
                painter.end();
                return false;
            }
        }
    }
    if (!painter.end())
        throw Error(std::string(messages::kPrintNotFinished));
    return true;
}

bool paintReportPdf(QIODevice& device, const ReportContent& content,
                    const ReportProgress& progress)
{
    QPdfWriter writer(&device);
    writer.setResolution(kReferenceDotsPerInch);
    // Zero margins put the origin at the paper's corner, as paintReport requires; the layout adds
    // its own 10 mm margins. This must be set before painting begins.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Impression"));
    writer.setCreator(QStringLiteral("Cercles"));
    const ReportLayout layout = layOutReport(content, FontMeasure(writer.resolution()));
    return paintReport(writer, content, layout, 0, SIZE_MAX, 1, progress);
}

std::string paintedReportPdfBytes(const ReportContent& content)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    paintReportPdf(buffer, content);
    return buffer.data().toStdString();
}

} // namespace cercles::report
