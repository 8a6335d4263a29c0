#include "fabricationrun.h"

#include "engine/error.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "fabrication/fabricationmessages.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cercles;

namespace {

TEST(FabricationConcentric, HoldsTheTableHolesInOrderWithTheCentreHoleFirst)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Concentric, "200", "12", "1"), "");
    const FabricationModel& model = run.model();
    ASSERT_TRUE(model.exportable()) << model.problem;
    EXPECT_EQ(model.plateDiameter, 200.0);
    EXPECT_EQ(model.holeDiameter, 12.0);
    EXPECT_EQ(model.gap, 1.0);
    ASSERT_EQ(model.holes.size(), 173u); // the count label's T
    EXPECT_EQ(run.outcome.count, 173);
    ASSERT_EQ(run.coordinates.size(), 173u); // header and one line per ring hole

    const PlacedHole& centre = model.holes.front();
    EXPECT_EQ(centre.number, 0);
    EXPECT_EQ(centre.group, 0);
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.y, 0.0);

    // Every ring hole is the table line of its number, to the table's two decimals; the
    // table's Y grows downward, the model's upward.
    for (std::size_t n = 1; n < model.holes.size(); ++n) {
        const PlacedHole& hole = model.holes[n];
        ASSERT_EQ(hole.number, static_cast<std::int32_t>(n));
        const std::vector<std::string> line = run.fields(n);
        ASSERT_EQ(line.size(), 4u);
        EXPECT_EQ(line[0], std::to_string(hole.group)) << "hole " << n;
        EXPECT_EQ(line[2], fixedText(hole.x, 10, ",")) << "hole " << n;
        EXPECT_EQ(line[3], fixedText(-hole.y, 10, ",")) << "hole " << n;
    }
}

TEST(FabricationConcentric, CentresAreTheRingCirclesInTheUserUnitWithYUpward)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Concentric, "200", "12", "1"), "");
    const std::vector<PlacedHole>& holes = run.model().holes;

    struct Case {
        std::size_t number;
        std::int32_t ring;
        double x, y;
    };
    // The canvas goes clockwise from the right, y downward: in CAD terms the second hole of
    // ring 1 lies below the X axis.
    const Case cases[] = {
        {1, 1, 13.0, 0.0},
        {2, 1, 6.5, -13.0 * std::sqrt(3.0) / 2},
        {4, 1, -13.0, 0.0},
        {6, 1, 6.5, 13.0 * std::sqrt(3.0) / 2},
        {7, 2, 26.0, 0.0},
        {10, 2, 0.0, -26.0},
        {172, 7, 91.0 * std::cos(42 * 2 * M_PI / 43), -91.0 * std::sin(42 * 2 * M_PI / 43)},
    };
    for (const Case& c : cases) {
        const PlacedHole& hole = holes[c.number];
        EXPECT_EQ(hole.group, c.ring) << "hole " << c.number;
        EXPECT_NEAR(hole.x, c.x, 1e-12) << "hole " << c.number;
        EXPECT_NEAR(hole.y, c.y, 1e-12) << "hole " << c.number;
        // Every hole lies on its ring's circle, i (d + e) from the centre.
        EXPECT_NEAR(std::hypot(hole.x, hole.y), 13.0 * c.ring, 1e-12);
    }
}

TEST(FabricationHoneycomb, HoldsTheTableHolesWithXToTheRightAndTheLowerTwinBelow)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Honeycomb, "200", "12", "1"), "");
    const FabricationModel& model = run.model();
    ASSERT_TRUE(model.exportable()) << model.problem;
    ASSERT_EQ(model.holes.size(), 195u);
    ASSERT_EQ(run.coordinates.size(), 196u);

    // The table lists pixels with X growing to the left and both holes of a pair with +Y.
    for (std::size_t i = 0; i < model.holes.size(); ++i) {
        const PlacedHole& hole = model.holes[i];
        ASSERT_EQ(hole.number, static_cast<std::int32_t>(i + 1));
        const std::vector<std::string> line = run.fields(i + 1);
        ASSERT_EQ(line.size(), 3u);
        EXPECT_EQ(line[0], std::to_string(hole.number));
        EXPECT_EQ(line[1], std::to_string(std::llrint(-2 * hole.x))) << "hole " << hole.number;
        EXPECT_EQ(line[2], std::to_string(std::llrint(std::abs(2 * hole.y))))
            << "hole " << hole.number;
    }

    const double rowPitch = 13.0 * std::sqrt(3.0) / 2;
    struct Case {
        std::size_t number;
        std::int32_t row;
        double x, y;
    };
    const Case cases[] = {
        {1, 0, -91.0, 0.0},     // first in the table: the leftmost hole of the centre row
        {8, 0, 0.0, 0.0},       // the centre hole
        {15, 0, 91.0, 0.0},     // the rightmost
        {16, 1, -84.5, rowPitch}, // a pair: the upper hole, then its twin below
        {17, -1, -84.5, -rowPitch},
        {194, 8, 26.0, 8 * rowPitch},
        {195, -8, 26.0, -8 * rowPitch},
    };
    for (const Case& c : cases) {
        const PlacedHole& hole = model.holes[c.number - 1];
        EXPECT_EQ(hole.group, c.row) << "hole " << c.number;
        EXPECT_NEAR(hole.x, c.x, 1e-12) << "hole " << c.number;
        EXPECT_NEAR(hole.y, c.y, 1e-12) << "hole " << c.number;
    }
}

TEST(FabricationHoneycomb, EveryHoleLiesInsideThePlate)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Honeycomb, "40", "12", "1"), "");
    const FabricationModel& model = run.model();
    ASSERT_EQ(model.holes.size(), 7u);
    for (const PlacedHole& hole : model.holes)
        EXPECT_LT(std::hypot(hole.x, hole.y) + 6.0, 20.0) << "hole " << hole.number;
}

// A model must never hold the holes of a run other than the last one, nor be exported after
// a run that did not complete.
TEST(FabricationModelState, IsExportableOnlyAfterACompletedRunOfARealPlate)
{
    struct Case {
        const char* name;
        Arrangement arrangement;
        const char *D, *d, *e;
        std::string_view expectedProblem; // empty: exportable
        std::string_view error;           // the run's own error, empty when it completes
    };
    const std::string invalid(messages::kInvalidOperation);
    const Case cases[] = {
        {"completes", Arrangement::Concentric, "200", "12", "1", "", ""},
        {"parse error", Arrangement::Concentric, "200", "abc", "1", "", "'abc' n'est pas"},
        {"stops in a ring", Arrangement::Concentric, "1E30", "1E25", "0", "", invalid},
        {"pitch not positive", Arrangement::Concentric, "200", "5", "-5", "",
         messages::kPitchNotPositive},
        {"division by zero", Arrangement::Honeycomb, "200", "0", "0", "",
         messages::kDivisionByZero},
        {"no plate", Arrangement::Concentric, "0", "0", "0", messages::kNotAPlate, ""},
        {"no hole size", Arrangement::Honeycomb, "200", "-2", "5", messages::kNotAPlate, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FabricationRun run;
        EXPECT_EQ(run.model().problem, messages::kNoRunYet);
        // A good run first, so that a failing one must forget it.
        ASSERT_EQ(run.run(Arrangement::Concentric, "200", "12", "1"), "");
        ASSERT_TRUE(run.model().exportable());

        const std::string error = run.run(c.arrangement, c.D, c.d, c.e);
        const FabricationModel& model = run.model();
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
            if (c.expectedProblem.empty())
                EXPECT_TRUE(model.exportable()) << model.problem;
            else
                EXPECT_EQ(model.problem, c.expectedProblem);
        } else {
            ASSERT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_FALSE(model.exportable());
            EXPECT_TRUE(model.holes.empty());
            EXPECT_EQ(model.problem,
                      std::string(messages::kRunFailedPrefix) + error +
                          std::string(messages::kRunFailedSuffix));
            EXPECT_THROW(requireExportable(model), Error);
        }
    }
}

TEST(LengthText, IsExactToTenDecimalsWithAPointAndNoNegativeZero)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {13.0, "13.0"},
        {-6.5, "-6.5"},
        {0.125, "0.125"},
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {-1.6e-15, "0.0"}, // cos 90° times a ring: no "-0.0" in a drilling file
        {11.258330249197702, "11.2583302492"},
        {-84.49999999999, "-84.5"},
        {0.00000000006, "0.0000000001"},
        {1e20, "100000000000000000000.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lengthText(c.value), c.text) << c.value;
    EXPECT_THROW(lengthText(INFINITY), Error);
}

} // namespace
