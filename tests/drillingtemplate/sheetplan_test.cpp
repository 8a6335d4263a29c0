/*
 * Checks how a plate is spread over sheets of paper and how the small map of those sheets is laid
 * out. planSheets picks rows, columns and orientation for a square of a given side; the plan then
 * gives a sheet's area, registration marks and name by an index that runs along a row before going
 * down. Plate coordinates start at the centre with y upward, paper coordinates at the top-left
 * corner with y downward. assemblyMap scales the plan into a box, and placeLabel finds room for a
 * number in a cell of that map, off the plate's outline.
 */
#include "drillingtemplate/sheetplan.h"

#include "engine/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cercles;
using namespace cercles::drilling;

namespace {

// side is the edge in mm of the square to cover. name becomes the end of the test's name, so it
// must be unique and keep to letters, digits and underscores.
struct PlanCase {
    const char* name;
    double side;
    Paper paper;
    Orientation orientation;
    std::size_t rows;
    std::size_t columns;
};

class SheetPlanCases : public ::testing::TestWithParam<PlanCase> {};

// The fewest sheets, portrait on a tie.
TEST_P(SheetPlanCases, TakeTheOrientationThatNeedsFewerSheets)
{
    const PlanCase& c = GetParam();
    const SheetPlan plan = planSheets(c.side, c.paper);
    EXPECT_EQ(plan.orientation, c.orientation);
    EXPECT_EQ(plan.rows, c.rows);
    EXPECT_EQ(plan.columns, c.columns);
}

// Neighbours overlap by 15 mm, so a second A4 portrait column reaches 190 + 175 = 365 mm. A side
// of 266 takes 2 by 2 sheets in portrait but one column of two rows in landscape, 156 + 141 = 297
// mm high. A side of 400 needs six sheets either way, 2 rows of 3 or 3 rows of 2.
INSTANTIATE_TEST_SUITE_P(
    Sides, SheetPlanCases,
    ::testing::Values(
        // A4 windows: 190 x 243 mm in portrait, 277 x 156 in landscape.
        PlanCase{"SmallPlateOnOneA4", 100, Paper::A4, Orientation::Portrait, 1, 1},
        PlanCase{"FillsThePortraitWindow", 190, Paper::A4, Orientation::Portrait, 1, 1},
        PlanCase{"WiderThanPortraitFitsLandscapeRows", 266, Paper::A4, Orientation::Landscape, 2, 1},
        PlanCase{"TieStaysPortrait", 400, Paper::A4, Orientation::Portrait, 2, 3},
        PlanCase{"SamePlateOnOneA3", 266, Paper::A3, Orientation::Portrait, 1, 1},
        PlanCase{"LetterTie", 200, Paper::Letter, Orientation::Portrait, 1, 2}),
    [](const ::testing::TestParamInfo<PlanCase>& param) { return std::string(param.param.name); });

// Whatever the size: the sheets cover the square, neighbours overlap by the same margin, and
// one row or column fewer would not do.
TEST(SheetPlan, CoversTheSquareWithOverlappingNeighbours)
{
    for (const Paper paper : {Paper::A4, Paper::A3, Paper::Letter}) {
        for (double side = 5; side < 2500; side *= 1.37) {
            SCOPED_TRACE(std::string(paperName(paper)) + " " + std::to_string(side));
            const SheetPlan plan = planSheets(side, paper);
            const PlateRect first = plan.area(0);
            const PlateRect last = plan.area(plan.sheetCount() - 1);
            EXPECT_LE(first.left, -side / 2);
            EXPECT_GE(first.top, side / 2);
            EXPECT_GE(last.right, side / 2);
            EXPECT_LE(last.bottom, -side / 2);
            // Plate coordinates have 0 at the centre, so opposite edges of a centred grid cancel
            // out.
            EXPECT_NEAR(first.left + last.right, 0.0, 1e-9) << "centred";
            EXPECT_NEAR(first.top + last.bottom, 0.0, 1e-9);
            if (plan.columns > 1) {
                EXPECT_NEAR(plan.area(0).right - plan.area(1).left, kOverlapMm, 1e-9);
                // A number of columns spans that many steps plus one overlap. On A4 portrait a
                // side of 400 needs three, since two reach 2 x 175 + 15 = 365 mm.
                EXPECT_LT(double(plan.columns - 1) * plan.columnStepMm() + kOverlapMm, side)
                    << "a column too many";
            }
            if (plan.rows > 1) {
                EXPECT_NEAR(plan.area(plan.columns).top - plan.area(0).bottom, kOverlapMm, 1e-9);
                EXPECT_LT(double(plan.rows - 1) * plan.rowStepMm() + kOverlapMm, side)
                    << "a row too many";
            }
        }
    }
}

TEST(SheetPlan, PlacesThePlateOnEachSheet)
{
    const SheetPlan single = planSheets(100, Paper::A4);
    const Point centre = single.toPaper(0, {0, 0});
    EXPECT_DOUBLE_EQ(centre.x, 105.0);                 // the middle of the 190 mm window
    EXPECT_DOUBLE_EQ(centre.y, 10.0 + (297.0 - 20 - kStripHeightMm) / 2);
    const Point up = single.toPaper(0, {30, 20});      // Y upward on the plate, downward on paper
    EXPECT_DOUBLE_EQ(up.x - centre.x, 30.0);
    EXPECT_DOUBLE_EQ(up.y - centre.y, -20.0);

    // The same plate point on two neighbours lands where each shows it.
    const SheetPlan plan = planSheets(266, Paper::A4);
    // This plan is two landscape rows of one column. The upper sheet shows the plate down to y =
    // -7.5 and the lower one from 7.5, so the point lies on both, one row step of 141 mm higher on
    // the lower sheet's paper.
    const Point point{12.5, -3.25};
    const Point onFirst = plan.toPaper(0, point);
    const Point onSecond = plan.toPaper(1, point);
    EXPECT_DOUBLE_EQ(onFirst.x, onSecond.x);
    EXPECT_NEAR(onFirst.y - onSecond.y, plan.rowStepMm(), 1e-9);
}

TEST(SheetPlan, RegistrationMarksCoincideBetweenNeighbours)
{
    const SheetPlan plan = planSheets(600, Paper::A4); // several rows and columns
    ASSERT_GT(plan.rows, 1u);
    ASSERT_GT(plan.columns, 1u);
    const auto same = [](Point a, Point b) {
        return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
    };
    for (std::size_t sheet = 0; sheet < plan.sheetCount(); ++sheet) {
        SCOPED_TRACE(sheet);
        const auto marks = plan.registrationMarks(sheet); // top-left, top-right, bottom-left, bottom-right
        const PlateRect shown = plan.area(sheet);
        for (const Point mark : marks) {
            // Taking the nearer edge lets one check serve the four corners. Half of the 15 mm
            // overlap puts a mark 7.5 mm inside the edge, and a neighbour measuring from its own
            // edge reaches the same point.
            EXPECT_NEAR(std::min(mark.x - shown.left, shown.right - mark.x), kOverlapMm / 2, 1e-9);
            EXPECT_NEAR(std::min(mark.y - shown.bottom, shown.top - mark.y), kOverlapMm / 2, 1e-9);
        }
        if (plan.column(sheet) + 1 < plan.columns) {
            const auto right = plan.registrationMarks(sheet + 1);
            EXPECT_TRUE(same(marks[1], right[0]));
            EXPECT_TRUE(same(marks[3], right[2]));
        }
        if (plan.row(sheet) + 1 < plan.rows) {
            const auto below = plan.registrationMarks(sheet + plan.columns);
            EXPECT_TRUE(same(marks[2], below[0]));
            EXPECT_TRUE(same(marks[3], below[1]));
        }
    }
}

TEST(SheetPlan, NamesEachSheetByItsPlace)
{
    // Index 3 is the fourth sheet: 3 / 3 + 1 gives row 2, and the remainder 0 gives column 1.
    const SheetPlan plan = planSheets(400, Paper::A4); // 2 rows of 3
    ASSERT_EQ(plan.sheetCount(), 6u);
    EXPECT_EQ(plan.sheetName(0), "Feuille 1 / 6 \u2014 rangée 1, colonne 1");
    EXPECT_EQ(plan.sheetName(1), "Feuille 2 / 6 \u2014 rangée 1, colonne 2");
    EXPECT_EQ(plan.sheetName(3), "Feuille 4 / 6 \u2014 rangée 2, colonne 1");
    EXPECT_EQ(plan.sheetName(5), "Feuille 6 / 6 \u2014 rangée 2, colonne 3");
}

TEST(SheetPlan, RefusesMoreThanFiveHundredSheets)
{
    // A4 portrait steps 175 by 228 mm: 4390 mm takes 25 columns of 20 rows, exactly 500.
    EXPECT_EQ(planSheets(4390, Paper::A4).sheetCount(), 500u);
    const char* tooMany =
        "Gabarit de perçage impossible : la plaque demanderait plus de 500 feuilles A4";
    // A thousandth of a millimetre more needs a 26th column, so 520 sheets. 1e300 and infinity
    // give counts no integer type can hold, and NaN makes ordered comparisons false, yet they must
    // be refused with the same message.
    for (const double side : {4390.001, 1e6, 1e300, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(side);
        try {
            planSheets(side, Paper::A4);
            // Without this line a call that throws nothing would pass.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), tooMany);
        }
    }
    // The paper named in French.
    try {
        planSheets(1e5, Paper::Letter);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Gabarit de perçage impossible : la plaque demanderait plus "
                                   "de 500 feuilles Lettre US (Letter)");
    }
}

TEST(AssemblyMap, ShowsTheSheetsAsCutAtTheirMarksInsideTheBox)
{
    const SheetPlan plan = planSheets(400, Paper::A4); // 2 rows of 3
    const PaperRect box{100, 200, 45, 20};
    const AssemblyMap map = assemblyMap(plan, box, 190);
    ASSERT_EQ(map.cells.size(), 6u);
    const double gridWidth = 3 * plan.columnStepMm() + kOverlapMm;
    // The tighter direction sets the scale: the grid is 540 by 471 mm, 45 / 540 is 0.083 and 20 /
    // 471 is 0.042, so the height decides.
    EXPECT_NEAR(map.scale, std::min(45 / gridWidth, 20 / (2 * plan.rowStepMm() + kOverlapMm)),
                1e-12);
    // Cells tile the grid without gaps or overlaps, inside the box.
    EXPECT_NEAR(map.cells[0].left + map.cells[0].width, map.cells[1].left, 1e-9);
    EXPECT_NEAR(map.cells[0].top + map.cells[0].height, map.cells[3].top, 1e-9);
    // The middle column is cut 7.5 mm inside both edges, so its 190 mm window leaves 175 mm, one
    // column step.
    EXPECT_NEAR(map.cells[1].width, plan.columnStepMm() * map.scale, 1e-9);
    for (const PaperRect& cell : map.cells) {
        EXPECT_GE(cell.left, box.left - 1e-9);
        EXPECT_GE(cell.top, box.top - 1e-9);
        EXPECT_LE(cell.left + cell.width, box.left + box.width + 1e-9);
        EXPECT_LE(cell.top + cell.height, box.top + box.height + 1e-9);
    }
    // The plate in the middle of the grid.
    EXPECT_NEAR(map.plateCentre.x, map.cells[1].left + map.cells[1].width / 2, 1e-9);
    // With two rows the grid's middle falls on the line between them, the bottom of cell 0.
    EXPECT_NEAR(map.plateCentre.y, map.cells[0].top + map.cells[0].height, 1e-9);
    EXPECT_NEAR(map.plateRadius, 190 * map.scale, 1e-12);
}

// Whether the outline of the circle runs through the box, told from points along the box's
// edges: some inside the circle and some outside.
bool outlineCrosses(Point at, double width, double height, Point centre, double radius)
{
    // A circle lying wholly within the box leaves the box's edges outside it and counts as not
    // crossing.
    bool inside = false;
    bool outside = false;
    constexpr int kPoints = 200;
    for (int i = 0; i <= kPoints; ++i) {
        const double t = static_cast<double>(i) / kPoints;
        const Point edge[] = {{at.x - width / 2 + t * width, at.y - height / 2},
                              {at.x - width / 2 + t * width, at.y + height / 2},
                              {at.x - width / 2, at.y - height / 2 + t * height},
                              {at.x + width / 2, at.y - height / 2 + t * height}};
        for (const Point& p : edge)
            (std::hypot(p.x - centre.x, p.y - centre.y) < radius ? inside : outside) = true;
    }
    return inside && outside;
}

struct LabelCase {
    const char* name;
    PaperRect cell;
    double width;
    double height;
};

class PlaceLabel : public ::testing::TestWithParam<LabelCase> {};

// The circle of radius 10 around (0, 0).
TEST_P(PlaceLabel, KeepsTheNumberInItsCellAndOffTheOutline)
{
    const LabelCase& c = GetParam();
    const Point centre{0, 0};
    const LabelPlace place = placeLabel(c.cell, c.width, c.height, 1.0, centre, 10);
    EXPECT_EQ(place.em, 1.0) << "room enough at full size";
    const Point at = place.centre;
    EXPECT_GE(at.x - c.width / 2, c.cell.left - 1e-9);
    EXPECT_LE(at.x + c.width / 2, c.cell.left + c.cell.width + 1e-9);
    EXPECT_GE(at.y - c.height / 2, c.cell.top - 1e-9);
    EXPECT_LE(at.y + c.height / 2, c.cell.top + c.cell.height + 1e-9);
    EXPECT_FALSE(outlineCrosses(at, c.width, c.height, centre, 10)) << at.x << ", " << at.y;
}

// Cells are left, top, width, height. {5, -3, 10, 6} has its centre at (10, 0), on the circle
// itself, and {4, 4, 6, 6} at (7, 7), 9.9 from the middle, where a box of 1.5 by 1 would be cut.
INSTANTIATE_TEST_SUITE_P(Cells, PlaceLabel, ::testing::Values(
    // The outline runs through the cell's centre: the number moves beside it.
    LabelCase{"crossedAtItsCentre", {5, -3, 10, 6}, 2, 1.5},
    LabelCase{"crossedDiagonally", {4, 4, 6, 6}, 1.5, 1},
    LabelCase{"crossedNearAnEdge", {-12, -4, 4, 8}, 1.5, 1},
    // Wholly inside or outside: the cell's centre is fine.
    LabelCase{"inside", {-2, -2, 4, 4}, 1, 1},
    LabelCase{"outside", {20, 20, 5, 5}, 1, 1}),
    [](const ::testing::TestParamInfo<LabelCase>& param) { return std::string(param.param.name); });

TEST(AssemblyMap, EveryCellHasRoomForItsNumberOffTheOutlineAtAnySheetCount)
{
    // The sides run from 2 by 2 sheets at 300 mm to 18 rows of 23, 414 sheets, at 4000 mm.
    for (const double side : {300.0, 1000.0, 3000.0, 4000.0}) {
        SCOPED_TRACE(side);
        const SheetPlan plan = planSheets(side, Paper::A4);
        const PaperRect box{0, 0, 45, 20};
        const AssemblyMap map = assemblyMap(plan, box, side / 2 - 8);
        // A number as the painter sizes it: three digits about as wide as the cell allows.
        const double width = map.cells.front().width * 0.6;
        const double height = std::min(map.cells.front().height * 0.45, width / 2);
        std::size_t crossed = 0;
        for (const PaperRect& cell : map.cells) {
            const LabelPlace place =
                placeLabel(cell, width, height, 1.0, map.plateCentre, map.plateRadius);
            const Point at = place.centre;
            // The number may shrink to a quarter of its asked size, so its box is scaled by em
            // before it is held against the cell and the outline.
            EXPECT_GE(place.em, 0.25);
            EXPECT_GE(at.x - width * place.em / 2, cell.left - 1e-9);
            EXPECT_LE(at.x + width * place.em / 2, cell.left + cell.width + 1e-9);
            crossed += outlineCrosses(at, width * place.em, height * place.em, map.plateCentre,
                                      map.plateRadius)
                           ? 1
                           : 0;
        }
        EXPECT_EQ(crossed, 0u) << map.cells.size() << " sheets";
    }
}

} // namespace
