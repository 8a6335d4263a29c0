#include "packing/insertanddrop.h"
#include "packing/shrinkattempt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace cercles::packing;

// From a settled layout, a circle more then one of the rim's less: as many circles as
// before, every one of them finite and none on top of another (so that the settle after it
// can part them), the layout no longer the same, and the same from the same stream.
TEST(InsertAndDrop, GivesAsManyCirclesInAnotherLayout)
{
    constexpr std::size_t kCount = 30;
    const FittedLayout lattice = fitted(latticeStart(kCount, 1), 2);
    ShrinkPlan plan;
    plan.best = lattice.xy;
    plan.bestLimit = lattice.centreLimit;
    plan.evaluations = 20'000;
    std::uint64_t spent = 0;
    const FittedLayout settled = shrinkFurther(plan, kCount, RandomStream(3, 0, 0), {}, spent);

    for (std::uint64_t stream = 0; stream < 6; ++stream) {
        SCOPED_TRACE(stream);
        std::vector<double> xy = settled.xy;
        ShrinkingContainer container(2, settled.centreLimit);
        RandomStream random(stream);
        insertAndDrop(xy, settled.centreLimit, container, random);
        ASSERT_EQ(xy.size(), settled.xy.size());
        EXPECT_NE(xy, settled.xy);
        for (const double coordinate : xy)
            ASSERT_TRUE(std::isfinite(coordinate));
        // No two centres closer than a radius: the spread that parts them less than doubles
        // the layout.
        double farthest = 0;
        for (std::size_t i = 0; i < kCount; ++i)
            farthest = std::max(farthest, std::hypot(xy[2 * i], xy[2 * i + 1]));
        EXPECT_LT(fitted(xy, 2).centreLimit, 2 * farthest);

        std::vector<double> again = settled.xy;
        ShrinkingContainer other(2, settled.centreLimit);
        RandomStream same(stream);
        insertAndDrop(again, settled.centreLimit, other, same);
        EXPECT_EQ(again, xy);
    }
}

} // namespace
