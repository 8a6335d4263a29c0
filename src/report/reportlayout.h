#pragma once

#include "report/reportcontent.h"
#include "textmeasure.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace cercles::report {

// The lines of one table printed on one page. Positions in millimetres from the paper's top
// edge.
struct TableSlice {
    Table table = Table::Rings;
    std::size_t firstLine = 0;
    std::size_t lineCount = 0;
    double bandTopMm = 0;
    double bandHeightMm = 0;
    double firstLineTopMm = 0;
};

struct PageLayout {
    double headerTopMm = 0;
    std::optional<double> detailTopMm; // the first page only
    std::vector<TableSlice> slices;    // in printing order
};

// Where everything goes. Lines are referred to by index, so a table of a million lines costs
// a few slices a page, not a copy of its text.
struct ReportLayout {
    double lineHeightMm = 0;
    std::array<double, 3> labelLeftMm{}; // from the paper's left edge
    double labelTopMm = 0;               // from the paper's top edge, on every page
    double memoLeftMm = 0;
    std::vector<PageLayout> pages;

    double lineTopMm(const TableSlice& slice, std::size_t indexInSlice) const
    {
        return slice.firstLineTopMm + static_cast<double>(indexInSlice) * lineHeightMm;
    }
};

// Lays the report out on A4 pages: the page header on every page, the detail strip once, then
// the ring table and the coordinate table, each continuing below the next page's header when
// it reaches the bottom margin.
ReportLayout layOutReport(const ReportContent& content, const TextMeasure& measure);

} // namespace cercles::report
