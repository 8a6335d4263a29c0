#include "packing/shrinkattempt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace cercles::packing;

// `count` unit circles parted by the spacing, every centre within the layout's limit, which
// is its farthest centre's distance.
void expectFits(const FittedLayout& layout, std::size_t count)
{
    ASSERT_EQ(layout.xy.size(), 2 * count);
    double farthest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double xi = layout.xy[2 * i];
        const double yi = layout.xy[2 * i + 1];
        farthest = std::max(farthest, std::hypot(xi, yi));
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_GE(std::hypot(layout.xy[2 * j] - xi, layout.xy[2 * j + 1] - yi), 2 - 1e-9)
                << i << " and " << j;
    }
    EXPECT_NEAR(layout.centreLimit, farthest, 1e-12 * farthest);
}

struct Crushing {
    const char* name;
    std::size_t count;
    ShrinkStart start;
    bool crushingHops;
    unsigned tries;
    double weight;
    std::uint64_t evaluations;
    bool beatsTheLattice; // where the lattice's rim wastes room and the budget allows
};

class CrushedStarts : public ::testing::TestWithParam<Crushing> {};

// Fresh lattice starts settled hard, several of them, or a budget ending among them, and hops
// settled hard: a valid layout within the budget, never larger than the plan's, the same from
// the same stream, and on 300 circles, where the lattice's rim rows waste a hundredth of the
// radius, well inside the lattice's container.
TEST_P(CrushedStarts, GiveValidLayoutsWithinTheBudget)
{
    const Crushing c = GetParam();
    const FittedLayout lattice = fitted(latticeStart(c.count, 0), 2);
    ShrinkPlan plan;
    plan.best = lattice.xy;
    plan.bestLimit = lattice.centreLimit;
    plan.start = c.start;
    plan.crushingHops = c.crushingHops;
    plan.startWeight = c.weight;
    plan.startTries = c.tries;
    plan.evaluations = c.evaluations;
    std::uint64_t spent = 0;
    const FittedLayout layout = shrinkFurther(plan, c.count, RandomStream(4, 0, 1), {}, spent);
    expectFits(layout, c.count);
    EXPECT_LE(spent, c.evaluations);
    EXPECT_LE(layout.centreLimit, lattice.centreLimit);
    if (c.beatsTheLattice) {
        EXPECT_LT(layout.centreLimit, lattice.centreLimit * (1 - 1e-3));
    }

    std::uint64_t again = 0;
    const FittedLayout same = shrinkFurther(plan, c.count, RandomStream(4, 0, 1), {}, again);
    EXPECT_EQ(same.xy, layout.xy);
    EXPECT_EQ(again, spent);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, CrushedStarts,
    ::testing::Values(Crushing{"OneGentleStart", 150, ShrinkStart::Lattice, false, 1, 0.1, 12'000, false},
                      Crushing{"SixCrushedStarts", 300, ShrinkStart::Lattice, true, 6, 10, 15'000, true},
                      Crushing{"ThreeCrushedHard", 300, ShrinkStart::Lattice, false, 3, 100, 12'000, true},
                      Crushing{"CrushingHopsFromTheLattice", 300, ShrinkStart::FromBest, true, 1, 10, 15'000, true},
                      Crushing{"OneEvaluation", 300, ShrinkStart::Lattice, true, 6, 10, 1, false},
                      Crushing{"BudgetEndsAmongTheStarts", 300, ShrinkStart::Lattice, true, 6, 10, 4'000, false}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
