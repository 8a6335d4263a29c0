/*
 * Checks where the report layout puts its header, labels, detail strip and two tables, and how it
 * breaks long tables into pages. Contents of a chosen length are laid out with a FixedMeasure of a
 * given line height, so the expected millimetres can be worked out by hand and compared with the
 * returned pages and slices. A helper flattens the slices back into a list of printed lines, to
 * show that nothing is lost, repeated or pushed past the margins. The last two tests swap in the
 * real font and check that the design places still suit it.
 */
#include "fixedmeasure.h"

#include "report/fontmeasure.h"
#include "report/reportgeometry.h"
#include "report/reportlayout.h"

#include "engine/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace cercles;
using namespace cercles::report;

// The labels stay the same because their expected positions depend on their lengths. Either count
// may be 0, which leaves that table empty.
ReportContent contentWith(std::size_t ringLines, std::size_t coordinateLines)
{
    ReportContent content;
    content.labels = {"Diam.ext.=200", "Diam.trous=12", "Espace=1"};
    for (std::size_t i = 0; i < ringLines; ++i)
        content.rings.appendLine("R" + std::to_string(i));
    for (std::size_t i = 0; i < coordinateLines; ++i)
        content.coordinates.appendLine("C" + std::to_string(i));
    return content;
}

// Every line index of a table in printing order, with where it was printed.
struct Printed {
    std::size_t page;
    std::size_t line;
    double topMm;
};

// Walks pages, then slices, then lines, and does not sort. A layout that printed lines out of
// order therefore shows up as a wrong index in the result.
std::vector<Printed> printedLines(const ReportLayout& layout, Table table)
{
    std::vector<Printed> printed;
    for (std::size_t p = 0; p < layout.pages.size(); ++p)
        for (const TableSlice& slice : layout.pages[p].slices)
            if (slice.table == table)
                for (std::size_t i = 0; i < slice.lineCount; ++i)
                    printed.push_back({p, slice.firstLine + i, layout.lineTopMm(slice, i)});
    return printed;
}

// Position i must hold line i, and the sizes must match, so a missing, doubled or swapped line
// fails. The ASSERT leaves this helper, not the test that called it.
void expectEveryLineOnceInOrderWithinTheMargins(const ReportLayout& layout, Table table,
                                                std::size_t count)
{
    const std::vector<Printed> printed = printedLines(layout, table);
    ASSERT_EQ(printed.size(), count);
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].line, i);
        EXPECT_GE(printed[i].topMm, kContentTopMm + kPageHeaderBand1HeightMm);
        // The small tolerance absorbs rounding in the summed heights; a line ending exactly on the
        // bottom margin still counts as inside.
        EXPECT_LE(printed[i].topMm + layout.lineHeightMm, kContentBottomMm + 1e-9);
    }
}

TEST(ReportLayout, FirstPageHasHeaderDetailStripAndBothTablesAtTheirPlaces)
{
    const ReportContent content = contentWith(9, 20);
    const ReportLayout layout = layOutReport(content, FixedMeasure(4.0));

    ASSERT_EQ(layout.pages.size(), 1u);
    const PageLayout& page = layout.pages[0];
    EXPECT_DOUBLE_EQ(page.headerTopMm, 10.0);
    ASSERT_TRUE(page.detailTopMm.has_value());
    // The strip is 2.12 mm high: 17.14 + 2.12 = 19.26, where the ring band starts, and another
    // 2.12 mm leads to its first line at 21.38.
    EXPECT_DOUBLE_EQ(*page.detailTopMm, 17.14);
    EXPECT_DOUBLE_EQ(layout.labelTopMm, 12.12);
    // Label places are design offsets from the 10 mm left edge: 10 + 2.12, 10 + 29.63 and 10 +
    // 59.27.
    EXPECT_DOUBLE_EQ(layout.labelLeftMm[0], 12.12);
    EXPECT_DOUBLE_EQ(layout.labelLeftMm[1], 39.63);
    EXPECT_DOUBLE_EQ(layout.labelLeftMm[2], 69.27);
    EXPECT_DOUBLE_EQ(layout.memoLeftMm, 14.23);

    ASSERT_EQ(page.slices.size(), 2u);
    const TableSlice& rings = page.slices[0];
    EXPECT_EQ(rings.table, Table::Rings);
    EXPECT_DOUBLE_EQ(rings.bandTopMm, 19.26);
    EXPECT_DOUBLE_EQ(rings.firstLineTopMm, 21.38);
    // 9 lines of 4 mm, the strip above and below the text unchanged.
    EXPECT_NEAR(rings.bandHeightMm, 2.12 + 36 + 3.96, 1e-9);

    const TableSlice& coordinates = page.slices[1];
    EXPECT_EQ(coordinates.table, Table::Coordinates);
    // The second band starts where the first one ends: 19.26 + 42.08 = 61.34, and its text 2.12 mm
    // lower at 63.46.
    EXPECT_NEAR(coordinates.bandTopMm, 61.34, 1e-9);
    EXPECT_NEAR(coordinates.firstLineTopMm, 63.46, 1e-9);
    EXPECT_EQ(coordinates.lineCount, 20u);
}

// A table without lines still gets a slice, with a line count of 0, so the coordinate table moves
// down by the full 10.58 mm of the empty band.
TEST(ReportLayout, EmptyTableKeepsItsBandDesignHeight)
{
    const ReportLayout layout = layOutReport(contentWith(0, 3), FixedMeasure(4.0));
    ASSERT_EQ(layout.pages.size(), 1u);
    const auto& slices = layout.pages[0].slices;
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].lineCount, 0u);
    EXPECT_DOUBLE_EQ(slices[0].bandHeightMm, 10.58);
    EXPECT_NEAR(slices[1].bandTopMm, 19.26 + 10.58, 1e-9);
}

// The design height acts as a minimum: 2.12 + 4 + 3.96 is only 10.08 mm for one line, so the band
// stays at 10.58.
TEST(ReportLayout, OneLineTableIsAsTallAsItsDesign)
{
    const ReportLayout layout = layOutReport(contentWith(1, 0), FixedMeasure(4.0));
    EXPECT_DOUBLE_EQ(layout.pages[0].slices[0].bandHeightMm, 10.58);
}

TEST(ReportLayout, LongCoordinateTableContinuesBelowARepeatedHeader)
{
    // The 9 ring lines matter here: they put the first coordinate line at 63.46 mm, on which the
    // count of 55 for page 1 depends.
    const ReportContent content = contentWith(9, 173);
    const ReportLayout layout = layOutReport(content, FixedMeasure(4.0));

    // Page 1 holds floor((287 - 63.46) / 4) = 55 lines, a continuation page
    // floor((287 - 19.26) / 4) = 66.
    ASSERT_EQ(layout.pages.size(), 3u);
    EXPECT_EQ(layout.pages[0].slices[1].lineCount, 55u);
    for (std::size_t p = 1; p < 3; ++p) {
        const PageLayout& page = layout.pages[p];
        EXPECT_DOUBLE_EQ(page.headerTopMm, 10.0);
        EXPECT_FALSE(page.detailTopMm.has_value()) << "the detail strip is printed once";
        ASSERT_EQ(page.slices.size(), 1u);
        EXPECT_EQ(page.slices[0].table, Table::Coordinates);
        // Without the detail strip the band moves up into its place at 17.14, which gains 2.12 mm
        // for lines.
        EXPECT_DOUBLE_EQ(page.slices[0].bandTopMm, 17.14);
        EXPECT_DOUBLE_EQ(page.slices[0].firstLineTopMm, 19.26);
    }
    EXPECT_EQ(layout.pages[1].slices[0].lineCount, 66u);
    EXPECT_EQ(layout.pages[1].slices[0].firstLine, 55u);
    // 173 - 55 - 66 leaves 52 lines, fewer than the 66 that fit, so no fourth page is needed.
    EXPECT_EQ(layout.pages[2].slices[0].lineCount, 173u - 55u - 66u);
    expectEveryLineOnceInOrderWithinTheMargins(layout, Table::Rings, 9);
    expectEveryLineOnceInOrderWithinTheMargins(layout, Table::Coordinates, 173);
}

struct RoomCase {
    const char* name;
    double lineHeight;
    std::size_t ringLines;
    bool coordinatesOnNextPage;
};

// The needed room is 10.58 + 2.12 = 12.70 mm. The three cases lie above it, between 10.58 and
// 12.70, and below both, so each side of both limits is tried.
class RoomLeftTest : public ::testing::TestWithParam<RoomCase> {};

// The ring band ends at 25.34 + n × line height; the coordinate band needs 10.58 mm plus the
// detail band's 2.12 mm before the bottom margin at 287 mm.
TEST_P(RoomLeftTest, CoordinateTableStartsOnTheNextPageWhenItsBandAndTheLinkedBandDoNotFit)
{
    const RoomCase& c = GetParam();
    const ReportLayout layout =
        layOutReport(contentWith(c.ringLines, 2), FixedMeasure(c.lineHeight));
    ASSERT_EQ(layout.pages.size(), c.coordinatesOnNextPage ? 2u : 1u);
    const PageLayout& last = layout.pages.back();
    // In both outcomes the coordinate table is the last thing printed, so the last slice of the
    // last page is the one to look at.
    const TableSlice& coordinates = last.slices.back();
    EXPECT_EQ(coordinates.table, Table::Coordinates);
    EXPECT_EQ(coordinates.firstLine, 0u);
    EXPECT_EQ(coordinates.lineCount, 2u);
    if (c.coordinatesOnNextPage) {
        EXPECT_EQ(last.slices.size(), 1u);
        EXPECT_DOUBLE_EQ(coordinates.bandTopMm, 17.14);
    }
    expectEveryLineOnceInOrderWithinTheMargins(layout, Table::Rings, c.ringLines);
}

// The lambda turns the case name into the test's suffix. GoogleTest needs these names to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomLeftTest,
    ::testing::Values(
        // Room 15.96 mm: enough.
        RoomCase{"PlentyOfRoom", 3.9, 63, false},
        // Room 12.06 mm: the band alone would fit, not with the linked detail band.
        RoomCase{"RoomForTheBandButNotTheLink", 3.9, 64, true},
        // Room 9.66 mm: not even the band.
        RoomCase{"NoRoomForTheBand", 4.0, 63, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Page 1 holds floor((287 - 21.38) / 4) = 66 ring lines, which leaves 34 of the 100 for page 2.
TEST(ReportLayout, LongRingTableSpillsOverAndTheCoordinateTableFollowsIt)
{
    const ReportLayout layout = layOutReport(contentWith(100, 200), FixedMeasure(4.0));
    expectEveryLineOnceInOrderWithinTheMargins(layout, Table::Rings, 100);
    expectEveryLineOnceInOrderWithinTheMargins(layout, Table::Coordinates, 200);
    // Page 2 takes the last 34 ring lines, then the coordinate table directly below.
    const PageLayout& second = layout.pages[1];
    ASSERT_EQ(second.slices.size(), 2u);
    EXPECT_EQ(second.slices[0].firstLine, 66u);
    EXPECT_EQ(second.slices[0].lineCount, 34u);
    EXPECT_NEAR(second.slices[1].bandTopMm, 19.26 + 34 * 4 + 3.96, 1e-9);
}

TEST(ReportLayout, HugeTableIsLaidOutWithoutLosingALine)
{
    // 3.95 has no exact binary form and the table runs to about 1,500 pages, so rounding errors
    // that build up from line to line would show here.
    const ReportLayout layout = layOutReport(contentWith(500, 100'000), FixedMeasure(3.95));
    expectEveryLineOnceInOrderWithinTheMargins(layout, Table::Rings, 500);
    expectEveryLineOnceInOrderWithinTheMargins(layout, Table::Coordinates, 100'000);
}

// No line of 400 mm fits on a page, so a layout that placed just what fits would place nothing and
// loop without end. The margin check is left out because such lines cannot meet it.
TEST(ReportLayout, LineTallerThanAPageStillEnds)
{
    const ReportLayout layout = layOutReport(contentWith(2, 2), FixedMeasure(400.0));
    EXPECT_EQ(printedLines(layout, Table::Rings).size(), 2u);
    EXPECT_EQ(printedLines(layout, Table::Coordinates).size(), 2u);
}

TEST(ReportLayout, LabelReachingIntoTheNextPushesItRightInsteadOfBeingCovered)
{
    ReportContent content = contentWith(1, 1);
    content.labels = {"Diam.ext.=123456789012345", "Diam.trous=12", "Espace=1"};
    const ReportLayout layout = layOutReport(content, FixedMeasure(4.0, 1.5));
    // 25 characters of 1.5 mm from 12.12 mm end at 49.62 mm; one blank after it.
    EXPECT_DOUBLE_EQ(layout.labelLeftMm[0], 12.12);
    // The first label ends past the second one's design place of 39.63, so the second starts at
    // 51.12. Its 13 characters and a blank then push the third to 72.12, past 69.27.
    EXPECT_NEAR(layout.labelLeftMm[1], 49.62 + 1.5, 1e-9);
    EXPECT_NEAR(layout.labelLeftMm[2], 49.62 + 1.5 + 13 * 1.5 + 1.5, 1e-9);
}

// Lines per page come from dividing the room by the line height, so zero has no usable answer and
// must end in an Error.
TEST(ReportLayout, ZeroLineHeightIsRefused)
{
    EXPECT_THROW(layOutReport(contentWith(1, 1), FixedMeasure(0.0)), Error);
}

TEST(FontMeasure, DefaultHeaderFitsTheDesignPlacesAtPrintResolution)
{
    const FontMeasure measure(kReferenceDotsPerInch);
    // 10 pt is 3.53 mm; the face's line is a little taller than its size.
    EXPECT_GT(measure.lineHeightMm(), 3.53);
    EXPECT_LT(measure.lineHeightMm(), 4.5);
    // A label and one blank must fit before the next design place: 27.51 mm for the first, 29.64
    // mm for the second. If a font change breaks this, the labels shift as in the test above.
    EXPECT_LT(measure.widthMm("Diam.ext.=200") + measure.widthMm(" "), 29.63 - 2.12);
    EXPECT_LT(measure.widthMm("Diam.trous=12") + measure.widthMm(" "), 59.27 - 29.63);
    const ReportLayout layout = layOutReport(contentWith(9, 173), measure);
    EXPECT_DOUBLE_EQ(layout.labelLeftMm[1], 39.63);
    EXPECT_DOUBLE_EQ(layout.labelLeftMm[2], 69.27);
}

// One dot at 300 dpi is about 0.085 mm, so a tolerance of 0.03 mm does not leave room for an error
// of a whole dot per line.
TEST(FontMeasure, PrinterResolutionsAgreeOnLineHeightAndWidth)
{
    for (const int dpi : {300, 600}) {
        EXPECT_NEAR(FontMeasure(dpi).lineHeightMm(), FontMeasure(1200).lineHeightMm(), 0.03)
            << dpi;
        EXPECT_NEAR(FontMeasure(dpi).widthMm("Total= 173"), FontMeasure(1200).widthMm("Total= 173"),
                    0.1)
            << dpi;
    }
}

} // namespace
