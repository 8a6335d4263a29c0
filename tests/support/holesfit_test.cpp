/*
 * Checks holesFit against a table of small layouts, each with the verdict expected. One
 * parameterised test runs them all: layouts exactly at the limits, just past them, and with values
 * that are not finite.
 */
#include "support/holesfit.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct Hole {
    double x = 0;
    double y = 0;
};

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FitCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    double D, d, e;
    std::vector<Hole> holes;
    // For example, holes at (0, 0) and (8, 8.9) are about 11.97 apart, under the pitch of 12, so
    // false is expected, while a centre at -20 lies exactly on the limit and fits.
    bool fits;
};

class HolesFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(HolesFit, JudgesTheLayout)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(cercles::testing::holesFit(c.D, c.d, c.e, c.holes), c.fits);
}

// On a plate of 50 with holes of 10 and a gap of 2: centres within 20 of the middle, 12 apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, HolesFit,
    ::testing::Values(
        FitCase{"NoHoles", 50, 10, 2, {}, true},
        FitCase{"TouchingTheRimAndEachOther", 50, 10, 2, {{0, 0}, {12, 0}, {-20, 0}}, true},
        FitCase{"BeyondTheRim", 50, 10, 2, {{20.001, 0}}, false},
        FitCase{"TooCloseDiagonally", 50, 10, 2, {{0, 0}, {8, 8.9}}, false},
        // Sorted by X, the close pair is not neighbours in the list.
        FitCase{"TooCloseAcrossOthers", 50, 10, 2, {{0, 0}, {1, 15}, {2, -11}}, false},
        FitCase{"NaNX", 50, 10, 2, {{kNan, 0}}, false},
        FitCase{"NaNY", 50, 10, 2, {{0, kNan}}, false},
        FitCase{"NaNAmongFittingHoles", 50, 10, 2, {{0, 0}, {kNan, kNan}, {12, 0}}, false},
        FitCase{"InfiniteX", 50, 10, 2, {{kInf, 0}}, false},
        FitCase{"MinusInfiniteY", 50, 10, 2, {{0, -kInf}}, false},
        FitCase{"NaNPlate", kNan, 10, 2, {{0, 0}}, false},
        FitCase{"InfinitePlate", kInf, 10, 2, {{0, 0}}, false},
        FitCase{"NaNGap", 50, 10, kNan, {{0, 0}, {1, 0}}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
