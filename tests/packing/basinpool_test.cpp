#include "packing/basinpool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace cercles::packing;

// The pool never looks at the positions: each layout carries a tag to tell it by.
FittedLayout layout(double tag, double limit)
{
    return {{tag, 0}, limit};
}

BasinPool::Offer fresh(double tag, double limit)
{
    return {layout(tag, limit), BasinPool::kFresh};
}

BasinPool::Offer from(std::size_t parent, double tag, double limit)
{
    return {layout(tag, limit), parent};
}

std::vector<double> tags(const BasinPool& pool)
{
    std::vector<double> seen;
    for (std::size_t k = 0; k < pool.size(); ++k)
        seen.push_back(pool.member(k).xy[0]);
    return seen;
}

std::vector<double> limits(const BasinPool& pool)
{
    std::vector<double> seen;
    for (std::size_t k = 0; k < pool.size(); ++k)
        seen.push_back(pool.member(k).centreLimit);
    return seen;
}

// Fresh starts in the same basin (limits a few polishing errors apart) count once, the
// smaller kept; beyond the capacity the smallest distinct ones stay, smallest first; a
// start that never settled (no limit) is no basin.
TEST(BasinPool, KeepsTheSmallestDistinctBasins)
{
    BasinPool pool(3, 2);
    pool.update({fresh(1, 9.0), fresh(2, 8.0), fresh(3, 8.0 * (1 + 1e-11)), fresh(4, 8.5),
                 fresh(5, 8.0 * (1 - 1e-11)), fresh(6, std::numeric_limits<double>::infinity()),
                 fresh(7, 8.7), BasinPool::Offer{FittedLayout{{}, 7.0}, BasinPool::kFresh}});
    EXPECT_EQ(tags(pool), (std::vector<double>{5, 4, 7}));
    EXPECT_EQ(limits(pool), (std::vector<double>{8.0 * (1 - 1e-11), 8.5, 8.7}));
    // Not the same basin: apart by more than polishing leaves.
    pool.update({fresh(8, 8.0 * (1 + 1e-7))});
    EXPECT_EQ(tags(pool), (std::vector<double>{5, 8, 4}));
}

// A hop that finds a new, smaller basin takes its parent's place, not another line's; one
// that finds a larger basin is dropped, even where it would beat the pool's largest; one
// that lands in another member's basin refines that member, whoever its parent.
TEST(BasinPool, AHopReplacesItsOwnLine)
{
    BasinPool pool(3, 5);
    pool.update({fresh(1, 8.0), fresh(2, 8.4), fresh(3, 8.8)});
    pool.update({from(1, 10, 8.2), from(0, 11, 8.3), from(2, 12, 8.0 * (1 - 1e-12)),
                 from(2, 13, 8.9)});
    EXPECT_EQ(tags(pool), (std::vector<double>{12, 10, 3}));
    // The members were renumbered by size; the hops of the next round refer to the new order.
    pool.update({from(2, 14, 8.1)});
    EXPECT_EQ(tags(pool), (std::vector<double>{12, 14, 10}));
}

// A line that has not improved for `patience` rounds gives way to a fresh start, even a
// larger one, the largest stale line first; the best line never does, and a line that
// improves keeps its place.
TEST(BasinPool, StaleLinesGiveWayToFreshStarts)
{
    BasinPool pool(3, 2);
    pool.update({fresh(1, 8.0), fresh(2, 8.4), fresh(3, 8.6)});
    pool.update({fresh(4, 9.5)});
    EXPECT_EQ(tags(pool), (std::vector<double>{1, 2, 3})); // not stale yet, and larger
    pool.update({});
    pool.update({from(1, 5, 8.3), fresh(6, 9.6), fresh(7, 9.7)});
    // Line 3 is stale after two rounds without a better layout; line 2 improved.
    EXPECT_EQ(tags(pool), (std::vector<double>{1, 5, 6}));
    for (int round = 0; round < 3; ++round)
        pool.update({});
    pool.update({fresh(8, 9.9), fresh(9, 9.8), fresh(10, 9.95)});
    EXPECT_EQ(tags(pool), (std::vector<double>{1, 9, 8}));
}

} // namespace
