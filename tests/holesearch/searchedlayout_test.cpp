/*
 * Follows a search for the most holes from the user's texts to its outputs. `searchMostHoles`
 * reads the texts, runs the known arrangements as baselines and returns a `SearchedLayout`, which
 * the table, drawing, comparison line and fabrication model then take as input. Those outputs are
 * checked mostly on a small hand-made layout, so that exact text and pixels can be expected. The
 * last tests cover stopping: a stop flag or a spent time budget cuts the baselines short, through
 * sinks that look at both while an arrangement runs.
 */
#include "holesearch/interruptiblesinks.h"
#include "holesearch/searchedlayout.h"
#include "support/holesfit.h"

#include "engine/error.h"
#include "fabrication/fabricationmessages.h"
#include "fabrication/holecsv.h"
#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/recordingcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace cercles;

namespace {

// The count of evaluations is meant to end the search; 60 seconds is only a generous ceiling, so
// that results don't depend on the machine's speed.
packing::SearchLimits budget(std::uint64_t evaluations)
{
    packing::SearchLimits limits;
    limits.seconds = 60;
    limits.evaluations = evaluations;
    limits.threads = 2;
    return limits;
}

std::string errorOf(const SearchTexts& texts)
{
    try {
        // The layout is dropped: only the error matters here, and 100 evaluations keep a text that
        // is accepted by mistake from costing much.
        searchMostHoles(texts, budget(100));
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

// Passes on just the two diameters and the gap, so it says nothing about margin, opening or fixing
// holes. Plates with those go through `packing::isValidLayout` instead.
bool fits(const packing::Plate& plate, const std::vector<packing::Centre>& holes)
{
    return cercles::testing::holesFit(plate.plateDiameter, plate.holeDiameter, plate.gap, holes);
}

TEST(SearchMostHoles, ReadsTheTextsAsTheArrangementsDo)
{
    struct Case {
        SearchTexts texts;
        const char* error;
    };
    // The texts are plate diameter, hole diameter, gap and decimal separator. 1e400 is well formed
    // but beyond a double's range of about 1.8e308, so it overflows instead of being malformed.
    // The last three rows have hole plus gap at 0, 0 and -1: zero is refused as well as negative.
    const Case cases[] = {
        {{"2x", "12", "1", ","}, "'2x' n'est pas une valeur en virgule flottante correcte"},
        {{"200", "", "1", ","}, "'' n'est pas une valeur en virgule flottante correcte"},
        // The separator is the one given, not a point.
        {{"200", "12.5", "1", ","}, "'12.5' n'est pas une valeur en virgule flottante correcte"},
        {{"200", "12", "1e400", ","}, "Débordement en virgule flottante"},
        // D is read first, as the arrangements read it.
        {{"a", "b", "c", ","}, "'a' n'est pas une valeur en virgule flottante correcte"},
        // No two holes can be kept apart.
        {{"100", "10", "-10", ","}, "Le diamètre des trous plus l'écart doit être strictement positif"},
        {{"100", "0", "0", ","}, "Le diamètre des trous plus l'écart doit être strictement positif"},
        {{"100", "5", "-6", ","}, "Le diamètre des trous plus l'écart doit être strictement positif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.texts), c.error) << c.texts.outerDiameter << " " << c.texts.holeDiameter;
}

TEST(SearchMostHoles, StartsFromBothArrangementsAndKeepsAValidLayout)
{
    // Blanks around a number are accepted, and "12,0" reads as 12 with the comma as separator.
    const SearchedLayout layout = searchMostHoles({" 200 ", "12,0", "1", ","}, budget(2000));
    EXPECT_EQ(layout.plate.plateDiameter, 200);
    EXPECT_EQ(layout.concentricCount, 173u);
    EXPECT_EQ(layout.honeycombCount, 195u);
    // The lattice must do at least as well as the honeycomb, and the search at least as well as
    // the lattice.
    EXPECT_GE(layout.latticeCount, 195u);
    EXPECT_GE(layout.holes.size(), layout.latticeCount);
    EXPECT_FALSE(layout.latticeOnly);
    EXPECT_TRUE(fits(layout.plate, layout.holes));
    // Numbered from the centre outward, counter-clockwise from the right on each circle.
    const auto distance = [&](std::size_t i) {
        return std::hypot(layout.holes[i].x, layout.holes[i].y);
    };
    // `atan2` gives angles from -pi to pi; the shift brings them to 0 up to 2 pi, so that a hole
    // straight below the centre counts as 270 degrees and comes after one on the left at 180.
    const auto angle = [&](std::size_t i) {
        const double a = std::atan2(layout.holes[i].y, layout.holes[i].x);
        return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    std::size_t sameCircle = 0;
    for (std::size_t i = 1; i < layout.holes.size(); ++i) {
        // The tolerance lets holes of one circle, whose computed distances differ by rounding, be
        // ordered by angle instead.
        EXPECT_LE(distance(i - 1), distance(i) + 1e-5) << i;
        if (std::abs(distance(i) - distance(i - 1)) < 1e-6) {
            ++sameCircle;
            EXPECT_LT(angle(i - 1), angle(i)) << i;
        }
    }
    // Makes sure the angle check above really ran on many pairs; with hardly any shared circles it
    // would pass without testing anything.
    EXPECT_GT(sameCircle, 100u);
}

TEST(SearchMostHoles, EdgesOfThePlate)
{
    // No hole fits: no hole, no error.
    const SearchedLayout none = searchMostHoles({"5", "10", "0", ","}, budget(100));
    // A hole of 10 can't fit in a plate of 5. That is a valid result, unlike the refused texts
    // above.
    EXPECT_TRUE(none.holes.empty());
    // (200 + 1) / (0,3 + 1) is beyond what the search takes on: the exact lattice.
    const SearchedLayout large = searchMostHoles({"200", "0,3", "1", ","}, budget(100));
    // 201 / 1.3 is about 155 hole pitches across the plate. The flag tells callers that this
    // result comes from the lattice alone.
    EXPECT_TRUE(large.latticeOnly);
    EXPECT_GE(large.holes.size(), large.latticeCount);
    EXPECT_TRUE(fits(large.plate, large.holes));
}

SearchedLayout handMade()
{
    SearchedLayout layout;
    layout.plate = {200, 12, 1};
    // Chosen for their text: -0.004 rounds to zero and -1234.5 needs a wide column. The third hole
    // lies far outside a plate of diameter 200, so this layout suits formatting checks, not
    // validity checks.
    layout.holes = {{13, 0}, {0, 6.5}, {-0.004, -1234.5}};
    return layout;
}

TEST(SearchedLayoutTable, NumberXAndYUpwardInTheTablesText)
{
    LineStore table;
    // Writing the table must clear what it held: this line is absent from the expected result.
    table.appendLine("left over");
    writeCoordinateTable(handMade(), ",", table);
    // Two decimals with the given separator, and -0.004 becomes "0,00" without a minus sign. Y
    // keeps its sign, upward being positive.
    EXPECT_EQ(table.lines(), (std::vector<std::string>{
                                 "N        X            Y",
                                 "1     13,00      0,00",
                                 "2     0,00      6,50",
                                 "3     0,00      -1234,50",
                             }));
}

TEST(SearchedLayoutDrawing, PlateThenEachDiscWithItsCrossYDownward)
{
    RecordingCanvas canvas;
    SearchedLayout layout = handMade();
    // Drops the hole that lies off the plate.
    layout.holes.resize(2);
    drawSearchedLayout(canvas, layout, rgb(0, 128, 255));
    const Colour colour = rgb(0, 128, 255);
    using C = CanvasCall;
    // The plate of 200 fills 400 pixels from 50 to 450, so one unit is 2 pixels and the centre is
    // at 250. The hole at (13, 0) has its centre at 276 and a radius of 12 pixels: 264 to 288. For
    // (0, 6.5), y is 250 - 13 = 237. The cross reaches 5 pixels each way whatever the hole's size.
    // The order counts too, as each brush applies to what follows it.
    EXPECT_EQ(canvas.calls, (std::vector<CanvasCall>{
                                C::repaint(),
                                C::brush(kWhite), C::ellipse(50, 50, 450, 450),
                                // (13, 0): 26 pixels right of the centre.
                                C::brush(colour), C::ellipse(264, 238, 288, 262),
                                C::brush(kBlack), C::moveTo(271, 250), C::lineTo(281, 250),
                                C::moveTo(276, 245), C::lineTo(276, 255),
                                // (0, 6.5): above the centre, where y grows downward.
                                C::brush(colour), C::ellipse(238, 225, 262, 249),
                                C::brush(kBlack), C::moveTo(245, 237), C::lineTo(255, 237),
                                C::moveTo(250, 232), C::lineTo(250, 242),
                            }));
}

TEST(SearchedLayoutComparison, CountsOfTheArrangementsTheLatticeAndTheSearch)
{
    SearchedLayout layout = handMade();
    layout.concentricCount = 173;
    layout.honeycombCount = 195;
    layout.latticeCount = 199;
    // The last figure is the number of holes in the layout, 3 here, not a count stored beside the
    // others.
    EXPECT_EQ(comparisonLine(layout), "Concentrique 173 \u00b7 Nid d'abeilles 195 \u00b7 Grille "
                                      "r\u00e9guli\u00e8re 199 \u00b7 Trouv\u00e9 3");
    // An arrangement that didn't run has no count and shows a dash, which keeps it distinct from a
    // count of 0. `rfind` from position 0 tests just the start of the line.
    layout.concentricCount.reset();
    EXPECT_EQ(comparisonLine(layout).rfind("Concentrique \u2014 \u00b7 Nid", 0), 0u);
    // Counts of four digits or more are grouped with the thin no-break space.
    layout.concentricCount = 786718;
    layout.latticeCount = 1000;
    EXPECT_EQ(comparisonLine(layout), "Concentrique 786\u202F718 \u00b7 Nid d'abeilles 195 \u00b7 "
                                      "Grille r\u00e9guli\u00e8re 1\u202F000 \u00b7 Trouv\u00e9 3");
}

TEST(SearchedFabrication, HolesNumberedInTableOrderInOneGroup)
{
    const FabricationModel model = searchedFabrication(handMade());
    ASSERT_TRUE(model.exportable());
    EXPECT_EQ(model.plateDiameter, 200);
    EXPECT_EQ(model.holeDiameter, 12);
    ASSERT_EQ(model.holes.size(), 3u);
    // Numbers start at 1, so index 1 carries number 2, matching the table's first column.
    EXPECT_EQ(model.holes[1].number, 2);
    EXPECT_EQ(model.holes[1].y, 6.5);
    const std::string csv = holeCsvBytes(model, LengthUnit::Millimetre);
    // The inner `find` locates the end of the header and the outer one the end of the next line,
    // so the piece compared is the header and the first hole. The file uses a decimal point,
    // whatever separator the texts had.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2)),
              "N,Groupe,X (mm),Y (mm),Diam. (mm)\r\n1,0,13.0,0.0,12.0");
    // The coordinate keeps its full value here, while the table rounds the same -0.004 to "0,00".
    EXPECT_NE(csv.find("\r\n3,0,-0.004,-1234.5,12.0\r\n"), std::string::npos);

    SearchedLayout points = handMade();
    points.plate.holeDiameter = 0;
    // A hole diameter of 0 is reported in the model's `problem`, not raised as an error, so
    // callers must look at it before exporting.
    EXPECT_EQ(searchedFabrication(points).problem, messages::kNotAPlate);
}

} // namespace

namespace {

// A plate with features, read from its texts: searched around them, compared with the
// baselines of its shape, its fabrication model carrying the opening and the fixing holes.
TEST(SearchMostHolesOnARealPlate, ReadsSearchesComparesAndExportsTheFeatures)
{
    SearchTexts texts{"100", "6", "1", ","};
    texts.margin = "1,5";
    texts.opening = "30";
    // Three holes of diameter 5 on a circle of diameter 80, the first at 90 degrees: its centre is
    // at radius 40, straight up, which is the (0, 40) checked below.
    texts.fixings = "3:5:80:90";
    // An empty result means nothing to refuse; otherwise it holds the message to show.
    EXPECT_EQ(featuresRefusal(texts), std::nullopt);
    const SearchedLayout layout = searchMostHoles(texts, budget(3000));
    EXPECT_EQ(layout.plate.features.margin, 1.5);
    ASSERT_TRUE(layout.plate.features.fixings);
    EXPECT_EQ(layout.plate.features.fixings->angleDegrees, 90);
    EXPECT_TRUE(packing::isValidLayout(layout.plate, layout.holes));
    ASSERT_TRUE(layout.ringsCount);
    // With features, the rings take the place of the concentric and honeycomb counts. The expected
    // line is built from the layout's own counts, so this checks the wording and not the figures.
    EXPECT_EQ(comparisonLine(layout), "Anneaux " + std::to_string(*layout.ringsCount) +
                                          " \u00b7 Grille r\u00e9guli\u00e8re " +
                                          std::to_string(layout.latticeCount) +
                                          " \u00b7 Trouv\u00e9 " +
                                          std::to_string(layout.holes.size()));

    const FabricationModel model = searchedFabrication(layout);
    EXPECT_EQ(model.margin, 1.5);
    EXPECT_EQ(model.openingDiameter, 30);
    ASSERT_EQ(model.fixings.size(), 3u);
    // The tolerance is for the cosine of 90 degrees, which comes out in floating point as a tiny
    // number and not exactly 0.
    EXPECT_NEAR(model.fixings[0].x, 0, 1e-12);
    EXPECT_NEAR(model.fixings[0].y, 40, 1e-12);
    EXPECT_EQ(model.fixings[0].diameter, 5);

    // Refused features, and texts that do not read, are said before any search.
    texts.fixings = "3:5:98";
    // A circle of 98 puts the centres at radius 49; with 2.5 for the hole they reach 51.5, beyond
    // the plate's 50. The angle may be left out.
    EXPECT_EQ(featuresRefusal(texts), "Les trous de fixation débordent de la plaque");
    EXPECT_EQ(errorOf(texts), "Les trous de fixation débordent de la plaque");
    // Cleared so that the fixing holes' refusal can't hide the one for the margin.
    texts.fixings.clear();
    texts.margin = "x";
    EXPECT_EQ(featuresRefusal(texts), "'x' n'est pas une valeur en virgule flottante correcte");
    texts.outerDiameter = "abc";
    // The margin is still "x" here, so an empty result doesn't prove that the features read well:
    // it can also mean that the lengths did not.
    EXPECT_EQ(featuresRefusal(texts), std::nullopt); // the lengths' own error comes first
}

} // namespace

namespace {

// A stop that comes before the arrangements run leaves them out rather than waiting for them.
TEST(SearchMostHolesStop, LeavesOutTheArrangementsNotYetRun)
{
    const std::atomic<bool> stopped{true};
    const SearchedLayout layout = searchMostHoles({"200", "12", "1", ","}, budget(1000), {}, &stopped);
    EXPECT_FALSE(layout.concentricCount);
    EXPECT_FALSE(layout.honeycombCount);
    EXPECT_EQ(layout.holes.size(), layout.latticeCount);
    // The lattice is computed in spite of the stop, so a stopped search still returns a usable
    // layout: its 199 holes, with none added by the search.
    EXPECT_EQ(layout.latticeCount, 199u);
    EXPECT_TRUE(fits(layout.plate, layout.holes));
}

} // namespace

namespace {

// Tens of thousands of honeycomb holes: a run far longer than one look of the sinks.
const SearchTexts kLargePlate{"200", "1", "0", ","};

// Leaves the evaluations at their default, so that the clock is what limits the run, unlike
// `budget`.
packing::SearchLimits timedBudget(double seconds)
{
    packing::SearchLimits limits;
    limits.seconds = seconds;
    limits.threads = 2;
    return limits;
}

// A budget already spent cuts the arrangements short instead of running them to their end;
// a search counted in evaluations keeps them whatever its clock, so that it stays repeatable.
TEST(SearchMostHolesStop, TheBudgetCoversTheArrangements)
{
    const SearchedLayout spent = searchMostHoles(kLargePlate, timedBudget(0));
    EXPECT_FALSE(spent.concentricCount);
    EXPECT_FALSE(spent.honeycombCount);
    EXPECT_TRUE(fits(spent.plate, spent.holes));

    packing::SearchLimits counted = budget(100);
    // The clock is spent as in the first run, but a count of evaluations is set, and that alone
    // must keep the baselines.
    counted.seconds = 0;
    const SearchedLayout repeatable = searchMostHoles(kLargePlate, counted);
    ASSERT_TRUE(repeatable.honeycombCount);
    // A honeycomb covers at most about 0.907 of the area, which bounds the count by 200 x 200 x
    // 0.907, some 36,000. The limit of 30,000 leaves room for the loss at the edge yet shows that
    // the run wasn't cut short.
    EXPECT_GT(*repeatable.honeycombCount, 30'000u);
}

// One row of the sinks' test: the state they are given and whether the run must be cut. `name`
// becomes part of the test's name, so it has to be made of letters and digits.
struct CutOffCase {
    const char* name;
    bool stop;
    bool deadlinePassed;
    bool interrupted;
};

class ArrangementSinks : public ::testing::TestWithParam<CutOffCase> {};

// The run is cut at the sinks' first look once the stop is set or the deadline passed, on one
// thread as on several; with neither it runs to its end through the same sinks.
TEST_P(ArrangementSinks, CutTheRunAtTheirFirstLook)
{
    const CutOffCase& c = GetParam();
    const std::atomic<bool> stop{c.stop};
    const auto now = InterruptibleSinks::Clock::now();
    for (const Parallelism& parallelism : {Parallelism::serial(), Parallelism::always(64)}) {
        // New sinks for each run, since they count their calls. A deadline equal to `now` has
        // passed by the time of the first look, and one an hour ahead won't pass during the test.
        InterruptibleSinks sinks(&stop, c.deadlinePassed ? now : now + std::chrono::hours(1));
        LayoutOutcome outcome;
        const LayoutInput input{kLargePlate.outerDiameter, kLargePlate.holeDiameter,
                                kLargePlate.gap, kLargePlate.decimalSeparator};
        bool interrupted = false;
        try {
            runLayout(Arrangement::Honeycomb, input, sinks.targets(), outcome, parallelism);
        } catch (const InterruptibleSinks::Interrupted&) {
            interrupted = true;
        }
        EXPECT_EQ(interrupted, c.interrupted);
        if (c.interrupted) {
            // An exact count, with 64 asked for as well as in the serial run: no call may be
            // counted after the look that interrupts.
            EXPECT_EQ(sinks.calls(), InterruptibleSinks::kCallsPerLook);
            // A run that was cut leaves no count, so a partial number can't be taken for the
            // arrangement's result.
            EXPECT_FALSE(outcome.count);
        } else {
            ASSERT_TRUE(outcome.count);
            // More than four calls for each hole show that the whole run's output really went
            // through these sinks.
            EXPECT_GT(sinks.calls(), 4 * static_cast<std::uint64_t>(*outcome.count));
        }
    }
}

// The empty first argument leaves the suite's name without a prefix; the last one names each test
// after its row.
INSTANTIATE_TEST_SUITE_P(, ArrangementSinks,
                         ::testing::Values(CutOffCase{"Stopped", true, false, true},
                                           CutOffCase{"DeadlinePassed", false, true, true},
                                           CutOffCase{"NeitherRunsToTheEnd", false, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
