/*
 * Runs the concentric layout through a recorder and checks what it leaves behind: ring table,
 * coordinate table, canvas calls, caption, stored parameters, CAD holes and error. The expected
 * numbers follow from a pitch of d + e: ring i has diameter 2 * i * (d + e) and holds the whole
 * part of 2 * pi * i holes. The tables use the unit of the input, while the canvas is drawn at two
 * pixels per unit around (250, 250). Failing runs are judged by what was already written when they
 * stopped, so the order of the steps is checked too.
 */
#include "layoutrun.h"

#include "engine/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace cercles;
using namespace cercles::testing;

// Lines are compared character for character, so the runs of spaces in these constants are part of
// the expected output.
const std::string kRingHeader = "           C      Diam.   Nbr   Angle";
const std::string kCentreLine = "Cercle 0         0       1      0 ";
const std::string kCoordinateHeader = "C     N        X            Y";

// Diameter and angle arrive as finished text, so a test states the expected rounding and decimal
// separator itself instead of recomputing them.
std::string ringLine(int i, const char* s, int n, const char* a)
{
    return "Cercle " + std::to_string(i) + "   " + s + "   " + std::to_string(n) + "   " + a +
           "\u00B0";
}

std::string holeLine(int i, int k, const char* x, const char* y)
{
    return std::to_string(i) + "     " + std::to_string(k) + "     " + x + "      " + y;
}

int countKind(const RecordingCanvas& canvas, CanvasCall::Kind kind)
{
    return static_cast<int>(std::count_if(canvas.calls.begin(), canvas.calls.end(),
                                          [kind](const CanvasCall& c) { return c.kind == kind; }));
}

// The run is recorded once for the whole suite and shared by its tests. They must only read it, or
// a result would depend on the order in which the tests execute.
class DefaultRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new RecordedRun(concentric("200", "12", "1")); }
    static void TearDownTestSuite() { delete run; }
    static RecordedRun* run;
};
RecordedRun* DefaultRun::run = nullptr;

// With d = 12 and e = 1 the pitch is 13, so ring 4 has diameter 104. It holds the whole part of
// 25.13 holes, 25, at 360 / 25 = 14.40 degrees. Ring 7 reaches 182 + 12 = 194, inside 200, and an
// eighth would reach 220. The total of 173 is the 172 ring holes plus the centre hole.
TEST_F(DefaultRun, RingTable)
{
    EXPECT_FALSE(run->error);
    EXPECT_EQ(run->ringLines(),
              (std::vector<std::string>{kRingHeader, kCentreLine,
                                        ringLine(1, "26,00", 6, "60,00"),
                                        ringLine(2, "52,00", 12, "30,00"),
                                        ringLine(3, "78,00", 18, "20,00"),
                                        ringLine(4, "104,00", 25, "14,40"),
                                        ringLine(5, "130,00", 31, "11,61"),
                                        ringLine(6, "156,00", 37, "9,73"),
                                        ringLine(7, "182,00", 43, "8,37"), "Total= 173"}));
    EXPECT_EQ(run->caption, "173 trous");
    ASSERT_TRUE(run->parameters);
    EXPECT_EQ(run->parameters->outerDiameter, 200);
    EXPECT_EQ(run->parameters->holeDiameter, 12);
    EXPECT_EQ(run->parameters->gap, 1);
}

TEST_F(DefaultRun, CoordinateTableSamples)
{
    const std::vector<std::string> lines = run->coordinateLines();
    // The header takes the place of the centre hole, which has no line in this table: 1 + 172
    // lines. The assertion also keeps the indexing below within range.
    ASSERT_EQ(lines.size(), 173u);
    EXPECT_EQ(lines[0], kCoordinateHeader);
    // Line index of hole k of ring i: rings hold 6, 12, 18, 25, 31, 37, 43 holes.
    const int firstOfRing[] = {0, 1, 7, 19, 37, 62, 93, 130};
    struct Sample { int i, k; const char *x, *y; };
    // The first hole of a ring lies at angle 0 and the others follow in steps of 360 / n. Ring 4
    // has radius 52 and step 14.4, so its hole 2 is at 52 * cos 14.4 = 50.37 and 52 * sin 14.4 =
    // 12.93.
    for (const Sample s : {Sample{1, 1, "13,00", "0,00"}, Sample{1, 2, "6,50", "11,26"},
                           Sample{1, 3, "-6,50", "11,26"}, Sample{1, 4, "-13,00", "0,00"},
                           Sample{1, 5, "-6,50", "-11,26"}, Sample{1, 6, "6,50", "-11,26"},
                           Sample{2, 1, "26,00", "0,00"}, Sample{2, 2, "22,52", "13,00"},
                           Sample{2, 4, "0,00", "26,00"}, Sample{4, 2, "50,37", "12,93"},
                           Sample{4, 7, "3,27", "51,90"}, Sample{7, 43, "90,03", "-13,25"}}) {
        EXPECT_EQ(lines[static_cast<std::size_t>(firstOfRing[s.i] + s.k - 1)],
                  holeLine(s.i, s.k, s.x, s.y));
    }
    EXPECT_EQ(lines.back(), holeLine(7, 43, "90,03", "-13,25"));
    // Angles such as 90 or 180 degrees can leave a tiny negative cosine or sine, which must be
    // written as plain zero.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("-0,00"), std::string::npos) << line;
}

// The size is 3 calls for repaint and plate, 172 * 7 for the ring holes and 6 for the centre hole:
// 1213.
TEST_F(DefaultRun, CanvasCalls)
{
    const auto& calls = run->canvas.calls;
    ASSERT_EQ(calls.size(), 1213u);
    EXPECT_EQ(calls[0], CanvasCall::repaint());
    EXPECT_EQ(calls[1], CanvasCall::brush(kWhite));
    EXPECT_EQ(calls[2], CanvasCall::ellipse(50, 50, 450, 450));
    // Seven calls a hole: coloured disc, then a black cross with arms of 5 pixels. Hole 1 is at x
    // = 13, so its centre falls on 250 + 26 = 276 and its disc of radius 12 spans 264 to 288. Hole
    // 2 has y = 11.258, drawn at 272.52, so a positive table Y goes down the canvas.
    const std::vector<CanvasCall> firstTwoHoles = {
        CanvasCall::brush(kRed),        CanvasCall::ellipse(264, 238, 288, 262),
        CanvasCall::brush(kBlack),      CanvasCall::moveTo(271, 250),
        CanvasCall::lineTo(281, 250),   CanvasCall::moveTo(276, 245),
        CanvasCall::lineTo(276, 255),   CanvasCall::brush(kRed),
        CanvasCall::ellipse(251, 261, 275, 285), CanvasCall::brush(kBlack),
        CanvasCall::moveTo(258, 273),   CanvasCall::lineTo(268, 273),
        CanvasCall::moveTo(263, 268),   CanvasCall::lineTo(263, 278)};
    EXPECT_TRUE(std::equal(firstTwoHoles.begin(), firstTwoHoles.end(), calls.begin() + 3));
    // The centre hole is drawn last and differs from the ring holes: there is no change to the
    // black brush before its cross, and its arms end at 256 rather than 255.
    const std::vector<CanvasCall> end = {
        CanvasCall::brush(kRed),      CanvasCall::ellipse(238, 238, 262, 262),
        CanvasCall::moveTo(245, 250), CanvasCall::lineTo(256, 250),
        CanvasCall::moveTo(250, 245), CanvasCall::lineTo(250, 256)};
    EXPECT_TRUE(std::equal(end.begin(), end.end(), calls.end() - 6));
    EXPECT_EQ(countKind(run->canvas, CanvasCall::Kind::Ellipse), 1 + 172 + 1);
}

// The separator affects parsing and table text but not the drawing. The three inputs are whole
// numbers, so the same texts parse under both separators.
TEST(ConcentricLayout, PointSeparatorGivesTheSameLinesWithPoints)
{
    const RecordedRun comma = concentric("200", "12", "1", ",");
    const RecordedRun point = concentric("200", "12", "1", ".");
    EXPECT_EQ(point.ringLines()[2], ringLine(1, "26.00", 6, "60.00"));
    EXPECT_EQ(point.coordinateLines()[2], holeLine(1, 2, "6.50", "11.26"));
    std::vector<std::string> converted = comma.coordinateLines();
    for (std::string& line : converted)
        std::replace(line.begin(), line.end(), ',', '.');
    EXPECT_EQ(point.coordinateLines(), converted);
    EXPECT_EQ(point.canvas.calls, comma.canvas.calls);
}

// The chosen colour replaces the red of the default run for ring holes and centre hole alike,
// while the plate stays out of the count.
TEST(ConcentricLayout, HoleColourReachesEveryDisc)
{
    const Colour green = rgb(0, 128, 0);
    const RecordedRun run = record({Arrangement::Concentric, "200", "12", "1", ",", green});
    int discs = 0;
    for (std::size_t i = 0; i + 1 < run.canvas.calls.size(); ++i) {
        // Looks for a brush call directly before an ellipse. The plate's own pair is at indices 1
        // and 2, and i > 1 skips it.
        if (run.canvas.calls[i + 1].kind == CanvasCall::Kind::Ellipse && i > 1) {
            EXPECT_EQ(run.canvas.calls[i], CanvasCall::brush(green));
            ++discs;
        }
    }
    EXPECT_EQ(discs, 173);
}

struct Summary {
    const char *D, *d, *e;
    int rings;
    int total;
    const char* lastRing; // the last ring line, or nullptr when there is none
};

// Checks the counts that must agree for an accepted input: table lines, caption and CAD holes all
// derive from the same total.
class ConcentricSummary : public ::testing::TestWithParam<Summary> {};

TEST_P(ConcentricSummary, RingsAndTotal)
{
    const Summary& c = GetParam();
    const RecordedRun run = concentric(c.D, c.d, c.e);
    ASSERT_FALSE(run.error) << *run.error;
    const std::vector<std::string> rings = run.ringLines();
    // Three lines surround the rings: header, centre hole and total. That also puts the last ring
    // second from the end.
    ASSERT_EQ(rings.size(), static_cast<std::size_t>(c.rings + 3));
    EXPECT_EQ(rings.back(), "Total= " + std::to_string(c.total));
    if (c.lastRing) {
        EXPECT_EQ(rings[rings.size() - 2], c.lastRing);
    }
    // Equal to the total although the centre hole has no line, because the header makes up for it.
    EXPECT_EQ(run.coordinates.size(), static_cast<std::size_t>(c.total));
    EXPECT_EQ(run.caption, countCaption(c.total));
    EXPECT_EQ(run.holes.size(), static_cast<std::size_t>(c.total));
}

// Ring i is accepted while 2 * i * (d + e) + d is strictly below D. For 200, 12.5 and 1, ring 6
// reaches 174.5 and ring 7 would reach 201.5, so there are 6. For 2006, 2 and 0, ring 501 would
// reach exactly 2006, so the run ends at 500 without error. Three zeros also succeed: no ring
// passes the test, and the zero pitch is not refused as it is for a plate of 200.
INSTANTIATE_TEST_SUITE_P(Inputs, ConcentricSummary, ::testing::Values(
    Summary{"30", "12", "1", 0, 1, nullptr},
    Summary{"38", "12", "1", 0, 1, nullptr},           // exactly 3d + 2e: the limit is strict
    Summary{"38,001", "12", "1", 1, 7, "Cercle 1   26,00   6   60,00\u00B0"},
    Summary{"200", "12,5", "1", 6, 130, "Cercle 6   162,00   37   9,73\u00B0"},
    Summary{"1", "0,0625", "0,0625", 3, 37, "Cercle 3   0,75   18   20,00\u00B0"},
    Summary{"0", "0", "0", 0, 1, nullptr},
    Summary{"250", "2", "0", 61, 11852, "Cercle 61   244,00   383   0,94\u00B0"},
    Summary{"2006", "2", "0", 500, 786718, "Cercle 500   2000,00   3141   0,11\u00B0"},
    Summary{"  200  ", "12", "1", 7, 173, nullptr}));   // blanks around a number

// A plate of 30 is below the 38 needed for a first ring. The centre hole is still counted and
// drawn, but the coordinate table keeps just its header. The plate spans 250 - 30 to 250 + 30.
TEST(ConcentricLayout, SmallPlateDrawsOnlyPlateCentreHoleAndMark)
{
    const RecordedRun run = concentric("30", "12", "1");
    EXPECT_EQ(run.canvas.calls,
              (std::vector<CanvasCall>{CanvasCall::repaint(), CanvasCall::brush(kWhite),
                                       CanvasCall::ellipse(220, 220, 280, 280),
                                       CanvasCall::brush(kRed),
                                       CanvasCall::ellipse(238, 238, 262, 262),
                                       CanvasCall::moveTo(245, 250), CanvasCall::lineTo(256, 250),
                                       CanvasCall::moveTo(250, 245), CanvasCall::lineTo(250, 256)}));
    EXPECT_EQ(run.caption, "1 trou");
    EXPECT_EQ(run.coordinateLines(), std::vector<std::string>{kCoordinateHeader});
}

// Canvas coordinates round halves to the even neighbour, and each edge is rounded by itself. With
// d = 12.5 the first disc runs from 264.5 to 289.5, which become 264 and 290, so the box is 26
// wide but 24 high.
TEST(ConcentricLayout, HalfwayValuesOnTheCanvas)
{
    const RecordedRun halves = concentric("200", "12,5", "1");
    EXPECT_EQ(halves.canvas.calls[4], CanvasCall::ellipse(264, 238, 290, 262));
    EXPECT_EQ(halves.canvas.calls[halves.canvas.calls.size() - 5],
              CanvasCall::ellipse(238, 238, 262, 262));

    const RecordedRun gap = concentric("200", "12", "0,5");
    // The second hole of ring 1: disc, then its cross.
    EXPECT_EQ(gap.canvas.calls[11], CanvasCall::ellipse(250, 260, 274, 284));
    // The cross is centred on x = 262.5. Its arm ends 257.5 and 267.5 round up to 258 and 268,
    // while the vertical line itself rounds down to 262, so the arms look unequal.
    EXPECT_EQ(std::vector<CanvasCall>(gap.canvas.calls.begin() + 13, gap.canvas.calls.begin() + 17),
              (std::vector<CanvasCall>{CanvasCall::moveTo(258, 272), CanvasCall::lineTo(268, 272),
                                       CanvasCall::moveTo(262, 267), CanvasCall::lineTo(262, 277)}));
}

// Unlike the canvas, the tables round halves away from zero. The radius here is exactly 0.125,
// which gives 0,13 and -0,13, where rounding to even would give 0,12.
TEST(ConcentricLayout, HalfAwayFromZeroInTheTables)
{
    const RecordedRun run = concentric("1", "0,0625", "0,0625");
    const std::vector<std::string> lines = run.coordinateLines();
    EXPECT_EQ(lines[1], holeLine(1, 1, "0,13", "0,00"));
    EXPECT_EQ(lines[4], holeLine(1, 4, "-0,13", "0,00"));
}

// Holes are numbered through all rings, so hole n matches line n of the coordinate table, and the
// group is the ring number. The centre hole takes number 0 and group 0.
TEST(ConcentricLayout, HolesInCadTermsFollowTheTable)
{
    const RecordedRun run = concentric("200", "12", "1");
    ASSERT_EQ(run.holes.size(), 173u);
    // The centre hole first, though drawn last, then the ring holes in table order.
    EXPECT_EQ(run.holes.front().number, 0);
    EXPECT_EQ(run.holes.front().group, 0);
    EXPECT_EQ(run.holes.front().x, 0.0);
    EXPECT_EQ(run.holes[1].number, 1);
    EXPECT_EQ(run.holes[1].group, 1);
    EXPECT_DOUBLE_EQ(run.holes[1].x, 13.0);
    EXPECT_NEAR(run.holes[2].y, -11.258330249197702, 1e-12); // Y up: the table's 11,26 downward
    EXPECT_EQ(run.holes[172].number, 172);
    EXPECT_EQ(run.holes[172].group, 7);
}

// The sizes record how far a run got. One canvas call means it stopped after the repaint, two
// after choosing the plate's brush, and three after drawing the plate.
struct Failure {
    const char *D, *d, *e;
    std::string message;
    std::size_t ringLines, coordinateLines;
    bool parametersStored;
    std::size_t canvasCalls;
};

class ConcentricFailure : public ::testing::TestWithParam<Failure> {};

// The ring header, the centre line and the coordinate header are already out in all these cases,
// but the caption is never set.
TEST_P(ConcentricFailure, StopsWhereTheFaultArises)
{
    const Failure& c = GetParam();
    const RecordedRun run = concentric(c.D, c.d, c.e);
    ASSERT_TRUE(run.error);
    EXPECT_EQ(*run.error, c.message);
    EXPECT_EQ(run.rings.size(), c.ringLines);
    EXPECT_EQ(run.coordinates.size(), c.coordinateLines);
    EXPECT_EQ(run.parameters.has_value(), c.parametersStored);
    EXPECT_FALSE(run.caption);
    EXPECT_EQ(run.canvas.calls.size(), c.canvasCalls);
}

const std::string kNotAFloat = " n'est pas une valeur en virgule flottante correcte";

// The text 1e400 parses but does not fit the stored double, so no parameters are kept. With d = e
// = 1e308 the three values fit and are stored, and it is their sum that overflows, before the
// plate is drawn. A plate of 1e19 gives pixel values near 2e19, beyond 64-bit integers, so its
// ellipse is never issued. A zero or negative pitch is refused after the plate.
INSTANTIATE_TEST_SUITE_P(Inputs, ConcentricFailure, ::testing::Values(
    Failure{"12.5", "12", "1", "'12.5'" + kNotAFloat, 2, 1, false, 1},
    Failure{"200", "", "1", "''" + kNotAFloat, 2, 1, false, 1},
    Failure{"200", "12", "abc", "'abc'" + kNotAFloat, 2, 1, false, 1},
    Failure{"1e400", "12", "1", "Débordement en virgule flottante", 2, 1, false, 1},
    Failure{"200", "1e308", "1e308", "Débordement en virgule flottante", 2, 1, true, 1},
    Failure{"200", "5", "-5", std::string(messages::kPitchNotPositive), 2, 1, true, 3},
    Failure{"200", "0", "0", std::string(messages::kPitchNotPositive), 2, 1, true, 3},
    Failure{"200", "12", "-13", std::string(messages::kPitchNotPositive), 2, 1, true, 3},
    Failure{"200", "-12", "0", std::string(messages::kPitchNotPositive), 2, 1, true, 3},
    Failure{"1e19", "12", "1", "Opération en virgule flottante incorrecte", 2, 1, true, 2}));

// The parameters are stored together once the three texts have parsed. Here the gap has a second
// separator and is refused.
TEST(ConcentricLayout, ParametersOfAFailedParseStayAsTheyWere)
{
    const RecordedRun run = concentric("200", "12", "1,5,");
    EXPECT_FALSE(run.parameters); // nothing stored though two texts parsed
    EXPECT_EQ(run.ringLines(), (std::vector<std::string>{kRingHeader, kCentreLine}));
}

TEST(ConcentricLayout, ParametersStoredBeforeAnArithmeticFault)
{
    const RecordedRun run = concentric("200", "5", "-5");
    ASSERT_TRUE(run.parameters);
    EXPECT_EQ(run.parameters->outerDiameter, 200);
    EXPECT_EQ(run.parameters->holeDiameter, 5);
    EXPECT_EQ(run.parameters->gap, -5);
}

// Both inputs have pitch 2 and room for ring 501, which reaches 2006 and 2006.5 on a plate of
// 2007. The limit is met while running, so the 500 finished rings stay in the table.
TEST(ConcentricLayout, AFiveHundredAndFirstRingStopsTheRun)
{
    for (const RecordedRun& run : {concentric("2007", "2", "0"), concentric("2007", "2,5", "-0,5")}) {
        ASSERT_TRUE(run.error);
        EXPECT_EQ(*run.error, "Trop d'anneaux : le calcul est limité à 500 anneaux");
        const std::vector<std::string> rings = run.ringLines();
        ASSERT_EQ(rings.size(), 502u); // header, centre hole, 500 rings; no total
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(rings.back().rfind("Cercle 500   ", 0), 0u) << rings.back();
        EXPECT_FALSE(run.caption);
    }
}

} // namespace
