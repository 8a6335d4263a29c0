/*
 * Checks how large a hole's centre cross and number are drawn: tables of hole sizes go through the
 * two sizing functions and the results are held against geometric limits. The number test computes
 * the cross first, since the digits sit below it and share the hole with it.
 */
#include "drillingtemplate/holemarks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cercles::drilling;

namespace {

TEST(CentreCross, ShowsBeyondSmallHolesAndStaysShortOfTheNeighbours)
{
    struct Case {
        double diameter;
        double pitch;
        double half;
    };
    // The lengths follow a fifth of the diameter kept between 1 and 2.5 mm, so 8 gives 1.6, unless
    // 0.45 of a tight pitch is less, as 1.5 gives 0.675; at 1 / 1 the arm stops at the radius,
    // 0.5.
    const Case cases[] = {
        {0.3, 2, 0.9},  {1, 3, 1.0},   {1, 1.5, 0.675}, {1, 1, 0.5}, {2, 3, 1.0},
        {5, 6, 1.0},    {8, 9, 1.6},   {12, 13, 2.4},   {50, 51, 2.5},
        {12, 10, 2.4}, // overlapping holes: still inside the outline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.diameter) + " / " + std::to_string(c.pitch));
        const double half = crossHalfLengthMm(c.diameter, c.pitch);
        EXPECT_DOUBLE_EQ(half, c.half);
        EXPECT_GE(half, std::min(c.diameter / 2, 1.0)) << "never short of a small hole's outline";
        // Touching holes are left out: at 1 / 1 the two arms add up to exactly the pitch.
        if (c.pitch > c.diameter) {
            EXPECT_LT(2 * half, c.pitch) << "two neighbours' arms stay apart";
        }
        if (c.diameter < 2 && 0.45 * c.pitch > c.diameter / 2) {
            EXPECT_GT(half, c.diameter / 2) << "seen past the outline";
        }
    }
}

// The number's box under the cross, its lower corners on the limit.
double farthestCorner(double diameter, int digits, double em, DigitShape shape)
{
    const double halfWidth = digits * shape.advancePerEm * em / 2;
    const double depth =
        crossHalfLengthMm(diameter, diameter + 1) + kNumberClearanceMm + shape.heightPerEm * em;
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
        const std::optional<double> em =
            holeNumberEmMm(c.diameter, crossHalfLengthMm(c.diameter, c.diameter + 1), c.digits,
                           shape);
        ASSERT_EQ(em.has_value(), c.numbered);
        if (!em)
            continue;
        EXPECT_GE(*em, kMinNumberEmMm);
        EXPECT_LE(*em, kMaxNumberEmMm);
        const double limit = c.diameter / 2 - kNumberClearanceMm;
        EXPECT_LE(farthestCorner(c.diameter, c.digits, *em, shape), limit + 1e-9);
        // The corner moves outward as the digits grow, so below the size cap it must reach the
        // limit itself.
        if (*em < kMaxNumberEmMm) { // the largest that fits
            EXPECT_NEAR(farthestCorner(c.diameter, c.digits, *em, shape), limit, 1e-9);
        }
    }
    // Zero digits give no number, even in a hole that carries six.
    EXPECT_FALSE(holeNumberEmMm(12, 2.4, 0, shape));
}

} // namespace
