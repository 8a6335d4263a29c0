#include "reportlayout.h"

#include "reportgeometry.h"

#include "engine/error.h"
#include "report/reportmessages.h"

#include <algorithm>
#include <cmath>

namespace cercles::report {

namespace {

// Positions are sums of a few decimals of a millimetre; this absorbs their rounding.
constexpr double kEpsilonMm = 1e-9;

class Paginator {
public:
    explicit Paginator(ReportLayout& layout) : layout_(layout) {}

    void startPage()
    {
        PageLayout page;
        page.headerTopMm = kContentTopMm;
        layout_.pages.push_back(page);
        cursorMm_ = kContentTopMm + kPageHeaderBand1HeightMm;
    }

    void printDetailBand()
    {
        layout_.pages.back().detailTopMm = cursorMm_;
        cursorMm_ += kDetailBand1HeightMm;
    }

    void printTable(Table table, std::size_t lineCount)
    {
        if (cursorMm_ + kSubDetailRoomNeededMm > kContentBottomMm + kEpsilonMm)
            startPage();
        const double lineHeight = layout_.lineHeightMm;
        std::size_t next = 0;
        bool firstSlice = true;
        for (;;) {
            TableSlice slice;
            slice.table = table;
            slice.firstLine = next;
            slice.bandTopMm = cursorMm_;
            slice.firstLineTopMm = cursorMm_ + kMemoTopMm;
            const double room = kContentBottomMm - slice.firstLineTopMm;
            auto fits = static_cast<std::size_t>(
                std::max(0.0, std::floor((room + kEpsilonMm) / lineHeight)));
            // A line taller than a whole page still goes on a page of its own, so that
            // laying out always ends.
            if (fits == 0 && !firstSlice)
                fits = 1;
            slice.lineCount = std::min(fits, lineCount - next);
            next += slice.lineCount;

            if (next == lineCount) {
                double textHeight = static_cast<double>(slice.lineCount) * lineHeight;
                if (firstSlice)
                    textHeight = std::max(textHeight, kMemoDesignHeightMm);
                const double bottom =
                    std::min(kContentBottomMm,
                             slice.firstLineTopMm + textHeight + kMemoBottomPaddingMm);
                slice.bandHeightMm = bottom - slice.bandTopMm;
                layout_.pages.back().slices.push_back(slice);
                cursorMm_ = bottom;
                return;
            }
            slice.bandHeightMm = kContentBottomMm - slice.bandTopMm;
            layout_.pages.back().slices.push_back(slice);
            startPage();
            firstSlice = false;
        }
    }

private:
    ReportLayout& layout_;
    double cursorMm_ = 0;
};

} // namespace

ReportLayout layOutReport(const ReportContent& content, const TextMeasure& measure)
{
    ReportLayout layout;
    layout.lineHeightMm = measure.lineHeightMm();
    if (!(layout.lineHeightMm > 0) || !std::isfinite(layout.lineHeightMm))
        throw Error(std::string(messages::kPrintFontUnusable));

    // A label keeps its place unless the text before it reaches into it; then it moves right
    // to one blank after that text, so that no printed length is covered by the next one.
    const double blank = measure.widthMm(" ");
    double previousEnd = 0;
    for (std::size_t i = 0; i < layout.labelLeftMm.size(); ++i) {
        const double left = std::max(kMarginMm + kLabelLeftMm[i], previousEnd);
        layout.labelLeftMm[i] = left;
        const double width = measure.widthMm(content.labels[i]);
        previousEnd = width > 0 ? left + width + blank : left;
    }
    layout.labelTopMm = kContentTopMm + kLabelTopMm;
    layout.memoLeftMm = kMarginMm + kMemoLeftMm;

    Paginator paginator(layout);
    paginator.startPage();
    paginator.printDetailBand();
    paginator.printTable(Table::Rings, content.rings.size());
    paginator.printTable(Table::Coordinates, content.coordinates.size());
    return layout;
}

} // namespace cercles::report
