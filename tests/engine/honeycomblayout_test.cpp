/*
 * Runs the honeycomb layout through the recorder and checks its tables, drawing, CAD holes and
 * failures. Holes sit on rows d + e apart along X, with neighbouring rows shifted by half a pitch
 * and spaced by the pitch times sin 60 degrees. The centre row is handled first, then each
 * position above it together with its mirror image below. The coordinate table lists doubled whole
 * numbers, which are pixel distances from the centre, and its X grows to the left.
 */
#include "layoutrun.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace cercles;
using namespace cercles::testing;

const std::string kHeader = "N      X        Y";

std::string holeLine(int n, int x, int y)
{
    return std::to_string(n) + "     " + std::to_string(x) + "      " + std::to_string(y);
}

struct Listed {
    int n, x, y;
};

std::vector<Listed> listed(const RecordedRun& run)
{
    std::vector<Listed> holes;
    const std::vector<std::string> lines = run.coordinateLines();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        Listed h{};
        in >> h.n >> h.x >> h.y;
        holes.push_back(h);
    }
    return holes;
}

// The pitch of 13 is 26 in the table, so the centre row runs from 182 to -182 in 15 holes. The
// next row is 13 * sin 60 = 11.258 away, listed as 23, and starts half a pitch in at 169.
TEST(HoneycombLayout, DefaultRun)
{
    const RecordedRun run = honeycomb("200", "12", "1");
    ASSERT_FALSE(run.error) << *run.error;
    EXPECT_EQ(run.ringLines(), std::vector<std::string>{"Total= 195"});
    EXPECT_EQ(run.caption, "195 trous");
    const std::vector<std::string> lines = run.coordinateLines();
    ASSERT_EQ(lines.size(), 196u);
    EXPECT_EQ(lines[0], kHeader);
    for (const Listed s : {Listed{1, 182, 0}, Listed{2, 156, 0}, Listed{8, 0, 0}, Listed{9, -26, 0},
                           Listed{15, -182, 0}, Listed{16, 169, 23}, Listed{17, 169, 23},
                           Listed{18, 143, 23}, Listed{19, 143, 23}, Listed{194, -52, 180},
                           Listed{195, -52, 180}})
        EXPECT_EQ(lines[static_cast<std::size_t>(s.n)], holeLine(s.n, s.x, s.y));

    // Holes per listed row distance, both holes of a pair counted.
    std::map<int, int> perRow;
    for (const Listed& h : listed(run))
        ++perRow[h.y];
    // Rows off the centre have even counts because of the pairs. Doubled distances are rounded
    // after multiplying: 22.52, 45.03 and 67.55 give 23, 45 and 68, so the steps are not constant.
    EXPECT_EQ(perRow, (std::map<int, int>{{0, 15}, {23, 28}, {45, 26}, {68, 28}, {90, 26},
                                          {113, 24}, {135, 22}, {158, 16}, {180, 10}}));

    const auto& calls = run.canvas.calls;
    EXPECT_EQ(calls[0], CanvasCall::repaint());
    EXPECT_EQ(calls[2], CanvasCall::ellipse(50, 50, 450, 450));
    // The first hole has table X 182 and is drawn at 250 - 182 = 68, left of the centre.
    EXPECT_EQ(std::vector<CanvasCall>(calls.begin() + 3, calls.begin() + 10),
              (std::vector<CanvasCall>{CanvasCall::brush(kRed), CanvasCall::ellipse(56, 238, 80, 262),
                                       CanvasCall::brush(kBlack), CanvasCall::moveTo(63, 250),
                                       CanvasCall::lineTo(73, 250), CanvasCall::moveTo(68, 245),
                                       CanvasCall::lineTo(68, 255)}));
    // Repaint, plate, then seven calls a hole; no centre mark.
    EXPECT_EQ(calls.size(), 3u + 7u * 195u);
}

// On a plate of 40 the outer holes of the centre row reach 13 + 6 = 19, inside the radius of 20.
// The shifted rows have room for two positions each, which makes 3 + 4 holes.
TEST(HoneycombLayout, SmallPlateWithMirroredPairs)
{
    const RecordedRun run = honeycomb("40", "12", "1");
    ASSERT_FALSE(run.error);
    const std::vector<std::string> expected = {kHeader,           holeLine(1, 26, 0),
                                               holeLine(2, 0, 0), holeLine(3, -26, 0),
                                               holeLine(4, 13, 23), holeLine(5, 13, 23),
                                               holeLine(6, -13, 23), holeLine(7, -13, 23)};
    EXPECT_EQ(run.coordinateLines(), expected);
    EXPECT_EQ(run.caption, "7 trous");
    std::vector<CanvasCall> discs;
    // Starts at 3 to leave out the repaint, the white brush and the plate's ellipse.
    for (std::size_t i = 3; i < run.canvas.calls.size(); ++i)
        if (run.canvas.calls[i].kind == CanvasCall::Kind::Ellipse)
            discs.push_back(run.canvas.calls[i]);
    ASSERT_EQ(discs.size(), 7u);
    // The upper hole is centred on y = 250 - 22.52 = 227.48 and its twin on 272.52. Their boxes
    // are rounded separately, to 215..239 and 261..285.
    EXPECT_EQ(discs[3], CanvasCall::ellipse(225, 215, 249, 239)); // upper, drawn left of centre
    EXPECT_EQ(discs[4], CanvasCall::ellipse(225, 261, 249, 285)); // its twin below
    EXPECT_EQ(discs[5], CanvasCall::ellipse(251, 215, 275, 239));
    EXPECT_EQ(discs[6], CanvasCall::ellipse(251, 261, 275, 285));

    // In CAD terms: X to the right (the table's X grows to the left), the twin below at -Y.
    ASSERT_EQ(run.holes.size(), 7u);
    // CAD values are true distances, half the table's, and have the opposite X sign: 26 in the
    // table is -13 here.
    EXPECT_DOUBLE_EQ(run.holes[0].x, -13.0);
    EXPECT_DOUBLE_EQ(run.holes[0].y, 0.0);
    EXPECT_DOUBLE_EQ(run.holes[3].x, -6.5);
    EXPECT_NEAR(run.holes[3].y, 11.258330249197702, 1e-12);
    EXPECT_NEAR(run.holes[4].y, -11.258330249197702, 1e-12);
    EXPECT_EQ(run.holes[3].group, 1); // the row above the centre row
    EXPECT_EQ(run.holes[4].group, -1); // its mirror below
    EXPECT_EQ(run.holes[6].number, 7);
}

struct Count {
    const char *D, *d, *e;
    int total;
};

class HoneycombCount : public ::testing::TestWithParam<Count> {};

TEST_P(HoneycombCount, Total)
{
    const Count& c = GetParam();
    const RecordedRun run = honeycomb(c.D, c.d, c.e);
    ASSERT_FALSE(run.error) << *run.error;
    EXPECT_EQ(run.ringLines(), std::vector<std::string>{"Total= " + std::to_string(c.total)});
    // One more than the total for the header, since in this layout the centre hole has a line of
    // its own.
    EXPECT_EQ(run.coordinates.size(), static_cast<std::size_t>(c.total) + 1);
    EXPECT_EQ(run.caption, countCaption(c.total));
    EXPECT_EQ(run.holes.size(), static_cast<std::size_t>(c.total));
}

// A hole must lie strictly inside the plate: with D = d = 12 even the centre hole is refused,
// while 12.5 takes it. Plates that are too small, zero or negative give a total of 0 rather than
// an error.
INSTANTIATE_TEST_SUITE_P(Inputs, HoneycombCount, ::testing::Values(
    Count{"20", "12", "1", 1},
    Count{"12,5", "12", "1", 1},
    Count{"12", "12", "1", 0},   // the centre candidate fails the strict fit test
    Count{"13", "2", "20", 0},   // g = -1: no row examined though a hole would fit
    Count{"14", "2", "20", 1},
    Count{"5", "12", "1", 0},
    Count{"0", "6", "1", 0},
    Count{"-200", "12", "1", 0}));

// With a single hole the call order is the usual one: brush at 3, disc at 4, black brush at 5,
// cross from 6.
TEST(HoneycombLayout, CentreHoleOnlyIsBoxedAroundTheCentre)
{
    const RecordedRun run = honeycomb("20", "12", "1");
    EXPECT_EQ(run.coordinateLines(), (std::vector<std::string>{kHeader, holeLine(1, 0, 0)}));
    EXPECT_EQ(run.canvas.calls[4], CanvasCall::ellipse(238, 238, 262, 262));
    EXPECT_EQ(run.canvas.calls[6], CanvasCall::moveTo(245, 250));
}

TEST(HoneycombLayout, OnlyThePlateWhenNoHoleFits)
{
    const RecordedRun run = honeycomb("12", "12", "1");
    EXPECT_EQ(run.canvas.calls,
              (std::vector<CanvasCall>{CanvasCall::repaint(), CanvasCall::brush(kWhite),
                                       CanvasCall::ellipse(238, 238, 262, 262)}));
}

struct Failure {
    const char *D, *d, *e;
    std::string message;
    bool parametersStored;
    std::size_t canvasCalls;
};

// Unlike the concentric layout, this one has nothing in the ring table when it fails, because its
// total line is written at the end.
class HoneycombFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(HoneycombFailure, StopsBeforeAnyHole)
{
    const Failure& c = GetParam();
    const RecordedRun run = honeycomb(c.D, c.d, c.e);
    ASSERT_TRUE(run.error);
    EXPECT_EQ(*run.error, c.message);
    EXPECT_TRUE(run.rings.empty());
    EXPECT_EQ(run.coordinateLines(), std::vector<std::string>{kHeader});
    EXPECT_EQ(run.parameters.has_value(), c.parametersStored);
    EXPECT_FALSE(run.caption);
    EXPECT_EQ(run.canvas.calls.size(), c.canvasCalls);
}

const std::string kNotAFloat = " n'est pas une valeur en virgule flottante correcte";

// Pitch 0 reaches a division by the pitch: 200 over zero is a division by zero, and 0 over zero an
// invalid operation. Both come after the plate is drawn, hence three calls. The escapes in the
// last message are narrow no-break spaces, which group the digits in French style.
INSTANTIATE_TEST_SUITE_P(Inputs, HoneycombFailure, ::testing::Values(
    Failure{"200", "abc", "1", "'abc'" + kNotAFloat, false, 1},
    Failure{"200", "12", "", "''" + kNotAFloat, false, 1},
    Failure{"1e308", "12", "1", "Débordement en virgule flottante", false, 1}, // twice it overflows
    Failure{"200", "0", "0", "Division par zéro en virgule flottante", true, 3},
    Failure{"0", "0", "0", "Opération en virgule flottante incorrecte", true, 3},
    Failure{"1e19", "12", "1", "Opération en virgule flottante incorrecte", true, 2},
    // A pitch tiny next to the plate: refused before the first hole, never wrapped.
    Failure{"200", "1e-9", "0", "Nombre de rangées ou de positions hors limites", true, 3},
    Failure{"5000", "1", "0", "Trop de positions à examiner : le calcul est limité à 5\u202F000\u202F000 positions",
            true, 3}));

// Runs just one large case, to show that the limit on positions leaves room for more than three
// million holes.
TEST(HoneycombLayout, LargestAcceptedWorkloadRuns)
{
    // 2000 pitches across is within the bound. Counted, not recorded: millions of calls.
    struct CountingCanvas final : Canvas {
        std::size_t ellipses = 0;
        void repaint() override {}
        void setBrushColour(Colour) override {}
        void ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++ellipses; }
        void moveTo(std::int32_t, std::int32_t) override {}
        void lineTo(std::int32_t, std::int32_t) override {}
    } canvas;
    LineStore rings, coordinates;
    LayoutOutcome outcome;
    runHoneycomb({"2000", "1", "0", ","}, {canvas, rings, coordinates}, outcome);
    EXPECT_GT(coordinates.size(), 3'000'000u);
    // The table's header and the plate's ellipse each add one, so the two totals match exactly.
    EXPECT_EQ(canvas.ellipses, coordinates.size()); // the plate, then one disc a listed hole
    EXPECT_EQ(outcome.count, static_cast<std::int64_t>(coordinates.size()) - 1);
}

// A negative gap is valid as long as the pitch stays positive: here it is 12 - 1 = 11.
TEST(HoneycombLayout, ParametersAreTheParsedValues)
{
    const RecordedRun run = honeycomb("200,5", "12", "-1");
    ASSERT_TRUE(run.parameters);
    EXPECT_EQ(run.parameters->outerDiameter, 200.5);
    EXPECT_EQ(run.parameters->holeDiameter, 12);
    EXPECT_EQ(run.parameters->gap, -1);
}

} // namespace
