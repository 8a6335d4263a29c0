#include "packing/cellgrid.h"
#include "packing/gapfinder.h"
#include "packing/randomstream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace cercles::packing;

// Unit circles at random within `limit` of the origin, some of them outside the grid's reach
// (the border cells take those).
std::vector<double> scattered(std::size_t count, double limit, std::uint64_t seed)
{
    RandomStream random(seed);
    std::vector<double> xy;
    for (std::size_t i = 0; i < count; ++i) {
        xy.push_back(random.uniform(-limit, limit));
        xy.push_back(random.uniform(-limit, limit));
    }
    return xy;
}

double bruteNearest(const std::vector<double>& xy, double x, double y, double horizon,
                    std::size_t skip)
{
    double best = horizon;
    for (std::size_t i = 0; i < xy.size() / 2; ++i)
        if (i != skip)
            best = std::min(best, std::hypot(xy[2 * i] - x, xy[2 * i + 1] - y));
    return best;
}

struct GridCase {
    std::size_t circles;
    double spread; // how far the circles go, the grid reaching 10
    double horizon;
};

class CellGridNearest : public ::testing::TestWithParam<GridCase> {};

TEST_P(CellGridNearest, MatchesEveryPairCompared)
{
    const GridCase& c = GetParam();
    const std::vector<double> xy = scattered(c.circles, c.spread, c.circles);
    CellGrid grid(2.0, 10);
    grid.build(xy.data(), c.circles);
    RandomStream probes(99);
    for (int k = 0; k < 300; ++k) {
        const double x = probes.uniform(-12, 12);
        const double y = probes.uniform(-12, 12);
        const std::size_t skip = c.circles ? probes.below(c.circles) : 0;
        EXPECT_NEAR(grid.nearestDistance(xy.data(), x, y, c.horizon, skip),
                    bruteNearest(xy, x, y, c.horizon, skip), 1e-12)
            << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CellGridNearest,
                         ::testing::Values(GridCase{0, 10, 40}, GridCase{1, 10, 40},
                                           GridCase{40, 10, 40}, GridCase{400, 10, 40},
                                           GridCase{400, 10, 1.5}, GridCase{60, 14, 40}));

// Every circle in exactly one cell, the cell its position gives.
TEST(CellGridBuckets, HoldEachCircleOnceWhereItLies)
{
    const std::vector<double> xy = scattered(500, 12, 5);
    CellGrid grid(2.0, 10);
    grid.build(xy.data(), 500);
    std::vector<int> seen(500, 0);
    for (std::size_t cell = 0; cell < grid.side() * grid.side(); ++cell)
        for (const std::size_t* i = grid.begin(cell); i != grid.end(cell); ++i) {
            ++seen[*i];
            EXPECT_EQ(grid.cellOf(xy[2 * *i], xy[2 * *i + 1]), cell);
        }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
}

// The widest gaps against every point of a fine mesh: none of the mesh's points is much
// farther from the circles than the widest gap found, each gap lies in the allowed disc and
// its clearance is the true distance to the nearest circle.
TEST(GapFinder, FindsTheWidestGapsAsAFineSweepDoes)
{
    const double limit = 8;
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        const std::vector<double> xy = scattered(25, 6, seed);
        const std::vector<Gap> gaps = widestGaps(xy, limit, 4);
        ASSERT_FALSE(gaps.empty());
        double widest = 0;
        for (double x = -limit; x <= limit; x += 0.02)
            for (double y = -limit; y <= limit; y += 0.02)
                if (std::hypot(x, y) <= limit)
                    widest = std::max(widest, bruteNearest(xy, x, y, 1e9, xy.size()));
        // The mesh's step (a third of a radius) puts a point within 0.2 of the best one.
        EXPECT_GE(gaps[0].clearance, widest - 0.2) << seed;
        EXPECT_LE(gaps[0].clearance, widest + 1e-9) << seed;
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            EXPECT_LE(std::hypot(gaps[i].x, gaps[i].y), limit + 1e-12);
            EXPECT_NEAR(gaps[i].clearance, bruteNearest(xy, gaps[i].x, gaps[i].y, 1e9, xy.size()),
                        1e-12);
            if (i > 0) {
                EXPECT_LE(gaps[i].clearance, gaps[i - 1].clearance);
            }
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_GE(std::hypot(gaps[i].x - gaps[j].x, gaps[i].y - gaps[j].y), 2);
            }
        }
    }
    EXPECT_TRUE(widestGaps({}, -1, 4).empty());
}

} // namespace
