/*
 * Checks the order in which drillTour visits a set of points. The parameterised test runs small
 * awkward sets and larger random and lattice ones, requiring a permutation that starts at the
 * point nearest the origin and is no longer than the given order. The remaining tests put limits
 * on the length of the path and require the same order whatever the number of threads.
 */
#include "drillprogram/drilltour.h"

#include <tbb/global_control.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

using cercles::drill::drillTour;
using cercles::drill::pathLength;
using cercles::drill::TourPoint;

// The order is taken by value because it is sorted here. Comparing with 0 to n - 1 catches a
// missing, repeated or out-of-range index as well as a wrong length.
bool isPermutation(std::vector<std::int32_t> order, std::size_t n)
{
    std::sort(order.begin(), order.end());
    std::vector<std::int32_t> identity(n);
    std::iota(identity.begin(), identity.end(), 0);
    return order == identity;
}

std::vector<TourPoint> randomDisc(std::size_t n, unsigned seed)
{
    // The seed makes a run repeatable, but the standard does not fix the output of
    // uniform_real_distribution, so the points can differ between standard libraries.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<TourPoint> points;
    while (points.size() < n) {
        const TourPoint p{unit(random) * 50, unit(random) * 50};
        // Points of the square outside the disc are thrown away and redrawn, which keeps the
        // density even; about 79 % are kept.
        if (std::hypot(p.x, p.y) <= 50)
            points.push_back(p);
    }
    return points;
}

// A triangular lattice of pitch 1 clipped to a disc, listed from the outside in, as no
// tour would visit it.
std::vector<TourPoint> latticeDisc(double radius)
{
    std::vector<TourPoint> points;
    const double rowHeight = std::sqrt(3.0) / 2;
    // The ranges overshoot the disc a little and the distance test below trims them. For a radius
    // of 30 the rows run from -35 to 35.
    for (int row = -static_cast<int>(radius / rowHeight) - 1; row * rowHeight <= radius + 1;
         ++row) {
        for (int column = -static_cast<int>(radius) - 2; column <= radius + 2; ++column) {
            // Odd rows are shifted by half a pitch. The test is "!= 0" because -3 % 2 is -1 in
            // C++, so "== 1" would miss the odd rows below the centre.
            const TourPoint p{column + (row % 2 != 0 ? 0.5 : 0.0), row * rowHeight};
            if (std::hypot(p.x, p.y) <= radius)
                points.push_back(p);
        }
    }
    std::sort(points.begin(), points.end(), [](const TourPoint& a, const TourPoint& b) {
        return std::hypot(a.x, a.y) > std::hypot(b.x, b.y);
    });
    return points;
}

struct TourCase {
    const char* name;
    std::vector<TourPoint> points;
    TourPoint origin;
};

class DrillTourCases : public ::testing::TestWithParam<int> {};

std::vector<TourCase> tourCases()
{
    return {
        {"empty", {}, {0, 0}},
        {"one", {{3, 4}}, {0, 0}},
        {"two, the far one first", {{10, 0}, {1, 0}}, {0, 0}},
        {"three in a row", {{2, 0}, {0, 0}, {1, 0}}, {5, 0}},
        {"the same place twice", {{1, 1}, {1, 1}, {2, 2}, {0, 0}}, {0, 0}},
        {"a line",
         [] {
             // 17 and 40 have no common factor, so i * 17 % 40 takes each value from 0 to 39 once,
             // in a scattered order: 0, 17, 34, 11 and so on.
             std::vector<TourPoint> p;
             for (int i = 0; i < 40; ++i)
                 p.push_back({static_cast<double>((i * 17) % 40), 0});
             return p;
         }(),
         {-1, 0}},
        {"random", randomDisc(3000, 7), {0, 0}},
        {"random from a corner", randomDisc(3000, 8), {-50, -50}},
        {"lattice, beyond one stretch", latticeDisc(80), {0, 0}},
    };
}

TEST_P(DrillTourCases, VisitsEveryPointOnceFromTheOneNearestTheOrigin)
{
    const TourCase c = tourCases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    const std::vector<std::int32_t> tour = drillTour(c.points, c.origin);
    ASSERT_TRUE(isPermutation(tour, c.points.size()));
    // An empty tour has no front() to look at below.
    if (c.points.empty())
        return;
    EXPECT_EQ(static_cast<std::size_t>(tour.front()),
              cercles::drill::nearestTo(c.points, c.origin));

    // Never longer than the points' own order from the same start, re-joined either way.
    std::vector<std::int32_t> own(c.points.size());
    std::iota(own.begin(), own.end(), 0);
    const auto k = static_cast<std::size_t>(tour.front());
    // The given order is rotated to start at the tour's first point: with five points and k = 3 it
    // becomes 3, 4, 0, 1, 2.
    std::vector<std::int32_t> reordered(own.begin() + static_cast<std::ptrdiff_t>(k), own.end());
    reordered.insert(reordered.end(), own.begin(), own.begin() + static_cast<std::ptrdiff_t>(k));
    // The small allowance covers rounding, as the same lengths may be summed in a different order.
    EXPECT_LE(pathLength(c.points, tour), pathLength(c.points, reordered) + 1e-9);
}

// The parameter is an index into tourCases(), so a case added there is run without a change here.
INSTANTIATE_TEST_SUITE_P(Sets, DrillTourCases,
                         ::testing::Range(0, static_cast<int>(tourCases().size())));

TEST(DrillTour, WalksALatticeFromNeighbourToNeighbour)
{
    // Every hole one pitch from the next is the shortest any path can be: n - 1 pitches.
    const std::vector<TourPoint> points = latticeDisc(30);
    const std::vector<std::int32_t> tour = drillTour(points, {0, 0});
    ASSERT_TRUE(isPermutation(tour, points.size()));
    // Allows 3 % over that minimum for the few places where the tour must step farther than one
    // pitch.
    EXPECT_LT(pathLength(points, tour), 1.03 * static_cast<double>(points.size() - 1));
}

TEST(DrillTour, IsTheSameWhateverTheNumberOfThreads)
{
    // Large enough to be improved in several stretches side by side.
    const std::vector<TourPoint> points = randomDisc(60'000, 3);
    std::vector<std::int32_t> alone;
    {
        // The limit lasts as long as this object, so the closing brace lifts it before the second
        // tour.
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        alone = drillTour(points, {0, 0});
    }
    const std::vector<std::int32_t> shared = drillTour(points, {0, 0});
    EXPECT_TRUE(isPermutation(shared, points.size()));
    // The orders themselves must match, not just their lengths.
    EXPECT_EQ(alone, shared);
}

TEST(DrillTour, ShortensARandomSetFarBelowItsOwnOrder)
{
    // Points in random order: their own order crosses the disc at every step.
    const std::vector<TourPoint> points = randomDisc(2000, 11);
    std::vector<std::int32_t> own(points.size());
    std::iota(own.begin(), own.end(), 0);
    const std::vector<std::int32_t> tour = drillTour(points, {0, 0});
    // A good tour of n random points in a disc of area A is about 0.7124 √(nA) long.
    const double area = 3.14159265 * 50 * 50;
    // With an area of about 7854 the estimate is 0.7124 x 3963, or 2824, and the limit a quarter
    // above it is about 3529. The points' own order averages some 45 a step, about 90000 in all,
    // so the next check allows roughly 9000.
    EXPECT_LT(pathLength(points, tour), 0.7124 * std::sqrt(2000 * area) * 1.25);
    EXPECT_LT(pathLength(points, tour), pathLength(points, own) / 10);
}

} // namespace
