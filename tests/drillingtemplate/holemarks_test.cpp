#include "drillingtemplate/holemarks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cercles::drilling;

namespace {

TEST(CentreCross, ShowsBeyondSmallHolesAndStaysInsideLargeOnes)
{
    struct Case {
        double diameter;
        double half;
    };
    const Case cases[] = {{0.3, 1.0}, {1, 1.0}, {2, 1.0}, {5, 1.0}, {8, 1.6}, {12, 2.4}, {50, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diameter);
        EXPECT_DOUBLE_EQ(crossHalfLengthMm(c.diameter), c.half);
        if (c.diameter < 2) {
            EXPECT_GT(crossHalfLengthMm(c.diameter), c.diameter / 2) << "seen past the outline";
        } else {
            EXPECT_LE(crossHalfLengthMm(c.diameter), c.diameter / 2) << "inside the hole";
        }
    }
}

// The number's box under the cross, its lower corners on the limit.
double farthestCorner(double diameter, int digits, double em, DigitShape shape)
{
    const double halfWidth = digits * shape.advancePerEm * em / 2;
    const double depth = crossHalfLengthMm(diameter) + kNumberClearanceMm + shape.heightPerEm * em;
    return std::hypot(halfWidth, depth);
}

TEST(HoleNumbers, AsLargeAsTheHoleCarriesAndNoneWhenIllegible)
{
    const DigitShape shape;
    struct Case {
        double diameter;
        int digits;
        bool numbered;
    };
    const Case cases[] = {
        {1, 1, false}, {5, 1, false}, {8, 3, true}, {8, 4, false},
        {12, 3, true}, {12, 6, true}, {8, 6, false}, {40, 1, true}, {40, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.diameter) + " mm, " + std::to_string(c.digits));
        const std::optional<double> em = holeNumberEmMm(c.diameter, c.digits, shape);
        ASSERT_EQ(em.has_value(), c.numbered);
        if (!em)
            continue;
        EXPECT_GE(*em, kMinNumberEmMm);
        EXPECT_LE(*em, kMaxNumberEmMm);
        const double limit = c.diameter / 2 - kNumberClearanceMm;
        EXPECT_LE(farthestCorner(c.diameter, c.digits, *em, shape), limit + 1e-9);
        if (*em < kMaxNumberEmMm) { // the largest that fits
            EXPECT_NEAR(farthestCorner(c.diameter, c.digits, *em, shape), limit, 1e-9);
        }
    }
    EXPECT_FALSE(holeNumberEmMm(12, 0, shape));
}

} // namespace
