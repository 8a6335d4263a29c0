#include "packing/shrinkattempt.h"
#include "packing/targetcount.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace cercles::packing;

double farthest(const std::vector<double>& xy)
{
    double limit = 0;
    for (std::size_t k = 0; k + 1 < xy.size(); k += 2)
        limit = std::max(limit, std::hypot(xy[k], xy[k + 1]));
    return limit;
}

double closestPair(const std::vector<double>& xy)
{
    double least = INFINITY;
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
        for (std::size_t j = i + 2; j + 1 < xy.size(); j += 2)
            least = std::min(least, std::hypot(xy[i] - xy[j], xy[i + 1] - xy[j + 1]));
    return least;
}

struct CapacityCase {
    std::size_t count;
    double fittedLimit;
    double centreLimit;
    std::size_t expected;
};

class EstimatedCapacity : public ::testing::TestWithParam<CapacityCase> {};

// The containers' radii are the centre limits plus one: twice the radius holds four times the
// circles, the same holds as many (not one fewer through rounding), a smaller one fewer.
TEST_P(EstimatedCapacity, ScalesTheCountByTheContainersAreas)
{
    const CapacityCase& c = GetParam();
    EXPECT_EQ(estimatedCapacity(c.count, c.fittedLimit, c.centreLimit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Containers, EstimatedCapacity,
                         ::testing::Values(CapacityCase{100, 9, 19, 400},
                                           CapacityCase{1500, 40.412, 40.412, 1500},
                                           CapacityCase{1500, 40.4, 40.412, 1500},
                                           CapacityCase{1500, 40.3, 40.412, 1508},
                                           CapacityCase{100, 19, 9, 25}));

// The lattice's `count` nearest points, pitch 2, spread by `loose`: a valid layout, as a
// search's smallest container would be.
FittedLayout lattice(std::size_t count, double loose = 1)
{
    FittedLayout layout = fitted(latticeStart(count, 0), 2);
    for (double& coordinate : layout.xy)
        coordinate *= loose;
    layout.centreLimit = farthest(layout.xy);
    return layout;
}

TEST(TargetCount, SeeksOneMoreThanTheBestAtFirst)
{
    const TargetCount target(20);
    EXPECT_EQ(target.count(300), 301u);
    EXPECT_FALSE(target.closest(300).has_value());
}

// A fitted layout with room to spare sends the target up by as many as its area leaves room
// for; one that just fits, to the next count.
TEST(TargetCount, JumpsByTheRoomAFittedLayoutLeaves)
{
    const double plate = lattice(400).centreLimit;
    TargetCount target(plate);
    target.update(301, 301, lattice(301), true);
    EXPECT_EQ(target.count(301), estimatedCapacity(301, lattice(301).centreLimit, plate));
    EXPECT_GT(target.count(301), 380u);
    EXPECT_FALSE(target.closest(301).has_value());

    target.update(400, 400, lattice(400), true);
    EXPECT_EQ(target.count(400), 401u);
}

// A miss by little keeps the count and carries the smallest container on; a count above the
// best one whose container stays clearly too large is stepped down from, with the same layout
// less its farthest circles, and that container comes back when the count does.
TEST(TargetCount, CarriesTheClosestOnAndStepsDownFromAClearMiss)
{
    const double plate = lattice(300).centreLimit;
    TargetCount target(plate);
    const FittedLayout near = lattice(301);
    target.update(301, 300, near, false);
    EXPECT_EQ(target.count(300), 301u);
    ASSERT_TRUE(target.closest(300).has_value());
    EXPECT_EQ(target.closest(300)->xy, near.xy);

    target.update(200, 200, lattice(200), true);
    const std::size_t jumped = target.count(200);
    ASSERT_GT(jumped, 250u);
    const FittedLayout missed = lattice(jumped, 1.05);
    target.update(jumped, 200, missed, false);
    const std::size_t stepped = target.count(200);
    EXPECT_EQ(stepped, estimatedCapacity(jumped, missed.centreLimit, plate));
    EXPECT_LT(stepped, jumped);
    ASSERT_TRUE(target.closest(200).has_value());
    EXPECT_EQ(target.closest(200)->xy.size(), 2 * stepped);
    EXPECT_LE(target.closest(200)->centreLimit, missed.centreLimit);

    // Once the climb reaches the count stepped down to, the one above starts from where it was.
    target.update(stepped, jumped - 1, std::nullopt, false);
    EXPECT_EQ(target.count(jumped - 1), jumped);
    ASSERT_TRUE(target.closest(jumped - 1).has_value());
    EXPECT_EQ(target.closest(jumped - 1)->xy, missed.xy);
}

// The next count above the best is never stepped down from, however large its container.
TEST(TargetCount, KeepsTheNextCountWhateverItsContainer)
{
    TargetCount target(lattice(300).centreLimit);
    target.update(301, 300, lattice(301, 1.5), false);
    EXPECT_EQ(target.count(300), 301u);
}

TEST(WithCirclesInGaps, AddsTheCirclesApartWithinTheLimit)
{
    const FittedLayout base = lattice(40, 1.2);
    for (std::size_t extra : {0u, 1u, 7u}) {
        const std::vector<double> xy = withCirclesInGaps(base.xy, base.centreLimit, extra);
        ASSERT_EQ(xy.size(), base.xy.size() + 2 * extra);
        EXPECT_TRUE(std::equal(base.xy.begin(), base.xy.end(), xy.begin()));
        const std::vector<double> added(xy.begin() + static_cast<long>(base.xy.size()), xy.end());
        EXPECT_LE(farthest(added), base.centreLimit + 1e-9);
        if (extra > 1) {
            EXPECT_GT(closestPair(added), 1.0);
        }
    }
}

TEST(WithoutFarthest, DropsTheOutermostCircles)
{
    const FittedLayout layout = lattice(61);
    const FittedLayout fewer = withoutFarthest(layout, 24);
    ASSERT_EQ(fewer.xy.size(), 2u * 37);
    EXPECT_LT(fewer.centreLimit, layout.centreLimit);
    EXPECT_NEAR(fewer.centreLimit, farthest(fewer.xy), 1e-9);
    EXPECT_EQ(withoutFarthest(layout, 0).xy, layout.xy);
    EXPECT_TRUE(withoutFarthest(layout, 61).xy.empty());
}

} // namespace
