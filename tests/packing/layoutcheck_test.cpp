#include "packing/packing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace cercles::packing;

struct CheckCase {
    std::string name;
    Plate plate;
    std::vector<Centre> holes;
    bool valid;
};

class LayoutCheck : public ::testing::TestWithParam<CheckCase> {};

// The tolerance is a billionth of the pitch (1e-8 on these plates): the same layout in
// another unit, from a tenth to 1e200 times these lengths, is judged the same.
TEST_P(LayoutCheck, JudgesHandMadeLayoutsInEveryUnit)
{
    for (const double unit : {1.0, 0.1, 1e6, 1e200}) {
        const Plate& p = GetParam().plate;
        std::vector<Centre> holes = GetParam().holes;
        for (Centre& hole : holes)
            hole = {hole.x * unit, hole.y * unit};
        EXPECT_EQ(isValidLayout({p.plateDiameter * unit, p.holeDiameter * unit, p.gap * unit},
                                holes),
                  GetParam().valid)
            << "unit " << unit;
    }
}

// Plate 30 / 10 / 0: centres within 10 of the middle and at least 10 apart.
const Plate kSmall{30, 10, 0};
// Plate 200 / 10 / 0: room for centres far apart in Y but close in X.
const Plate kLarge{200, 10, 0};
const double kNan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutCheck,
    ::testing::Values(
        CheckCase{"Empty", kSmall, {}, true},
        CheckCase{"CentreAndRingOnTheLimit", kSmall,
                  {{0, 0}, {10, 0}, {-10, 0}, {5, 10 * std::sqrt(3.0) / 2},
                   {-5, 10 * std::sqrt(3.0) / 2}, {5, -10 * std::sqrt(3.0) / 2},
                   {-5, -10 * std::sqrt(3.0) / 2}},
                  true},
        CheckCase{"OutsideWithinTolerance", kSmall, {{10 + 0.5e-8, 0}}, true},
        CheckCase{"OutsideBeyondTolerance", kSmall, {{10 + 2e-8, 0}}, false},
        CheckCase{"OutsideOnADiagonal", kSmall, {{7.1, 7.1}}, false},
        CheckCase{"CloseWithinTolerance", kSmall, {{0, 0}, {10 - 0.5e-8, 0}}, true},
        CheckCase{"CloseBeyondTolerance", kSmall, {{0, 0}, {10 - 2e-8, 0}}, false},
        CheckCase{"CloseInTheBandAbove", kLarge, {{0, 9.99}, {0.5, 10.01}}, false},
        CheckCase{"ClearInTheBandAbove", kLarge, {{0, 0}, {9.99, 9.99}, {-9.99, 9.99}}, true},
        CheckCase{"ClashAcrossTwoBands", kLarge, {{3, 19.99}, {-9, 9.99}, {-2, 10.01}}, false},
        CheckCase{"SameCentreTwice", kSmall, {{1, 1}, {1, 1}}, false},
        CheckCase{"ClashBehindAFartherNeighbourInX", kLarge, {{0, 0}, {1, 40}, {2, 9}}, false},
        CheckCase{"ClearBehindAFartherNeighbourInX", kLarge, {{0, 0}, {1, 40}, {2, 9.9}}, true},
        CheckCase{"NotANumber", kSmall, {{kNan, 0}}, false},
        CheckCase{"NoRoomForAnyHole", Plate{9, 10, 0}, {{0, 0}}, false},
        CheckCase{"GapWidensThePitch", Plate{40, 10, 2}, {{0, 0}, {11.9, 0}}, false}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Below a pitch of 1e-4 the floor of the tolerance (1e-9 of the unit, what ten decimals can
// tell apart) would swallow the pitch: two holes there can never be judged apart.
TEST(LayoutCheckScale, HoldsNoPairOnAPitchTenDecimalsCannotTellApart)
{
    EXPECT_FALSE(isValidLayout({1e-8, 1e-9, 0}, {{0, 0}, {1e-9, 0}}));
    EXPECT_FALSE(isValidLayout({1e-300, 1e-301, 0}, {{0, 0}, {0, 0}}));
    EXPECT_TRUE(isValidLayout({1e-8, 1e-9, 0}, {{0, 0}}));
    EXPECT_TRUE(isValidLayout({3e-4, 1e-4, 0}, {{0, 0}, {1e-4, 0}}));
}

TEST(ExportRounding, WritesTenDecimals)
{
    const std::vector<Centre> rounded = roundedForExport({{1.23456789012345, -0.00000000004}});
    EXPECT_EQ(rounded[0].x, 1.2345678901);
    EXPECT_EQ(rounded[0].y, 0.0);
}

} // namespace
