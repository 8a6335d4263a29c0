#pragma once

#include "report/reportcontent.h"
#include "reportgeometry.h"
#include "reportlayout.h"

#include <cstddef>
#include <string_view>

namespace cercles::report {

// Hands each text of a laid-out page that is not empty to `visit(leftMm, topMm, text)`, its
// top-left corner in millimetres from the paper's top-left corner: the labels, then the tables'
// lines in printing order. The renderer and the PDF writer both walk a page with it, so that
// they put every text at the same place.
template <typename Visit>
void forEachPageText(const ReportContent& content, const ReportLayout& layout,
                     std::size_t pageIndex, Visit&& visit)
{
    const PageLayout& page = layout.pages[pageIndex];
    const auto at = [&](double leftMm, double topMm, std::string_view text) {
        if (!text.empty())
            visit(leftMm, topMm, text);
    };
    const double labelTop = page.headerTopMm + (layout.labelTopMm - kContentTopMm);
    for (std::size_t i = 0; i < content.labels.size(); ++i)
        at(layout.labelLeftMm[i], labelTop, content.labels[i]);
    for (const TableSlice& slice : page.slices) {
        const LineStore& lines = content.table(slice.table);
        for (std::size_t i = 0; i < slice.lineCount; ++i)
            at(layout.memoLeftMm, layout.lineTopMm(slice, i), lines.line(slice.firstLine + i));
    }
}

} // namespace cercles::report
