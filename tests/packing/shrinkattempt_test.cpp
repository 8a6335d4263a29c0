#include "packing/shrinkattempt.h"

#include "packing/contactpolish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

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

// Fresh lattice starts settled hard, several of them, or a budget ending among them, hops
// settled hard, and rings on a core: a valid layout within the budget, never larger than the
// plan's, the same from the same stream, and on 300 circles, where the lattice's rim rows
// waste a hundredth of the radius, well inside the lattice's container (rings at the
// lattice's own limit, and not at a crushed lattice's, stay outside it in so short a budget).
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
                      Crushing{"RingsOnACore", 300, ShrinkStart::RingsOnCore, true, 1, 10, 15'000, true},
                      Crushing{"OneEvaluation", 300, ShrinkStart::Lattice, true, 6, 10, 1, false},
                      Crushing{"BudgetEndsAmongTheStarts", 300, ShrinkStart::Lattice, true, 6, 10, 4'000, false}),
    [](const auto& param) { return std::string(param.param.name); });

struct Rings {
    const char* name;
    std::size_t count;
    double limit;
    int rings;
    std::size_t onOuter;  // the circles at the limit
    std::size_t onSecond; // those √3 inside it
};

class RingsOnCore : public ::testing::TestWithParam<Rings> {};

// Every circle placed once; on each ring as many as fit two apart, and no more, unless the
// count runs out; no ring where the radius leaves no core.
TEST_P(RingsOnCore, FillEachRingThenTheCore)
{
    const Rings c = GetParam();
    const std::vector<double> xy = ringsOnCore(c.count, c.limit, c.rings, 0.3, 1);
    ASSERT_EQ(xy.size(), 2 * c.count);
    std::size_t left = c.count;
    for (const auto& [radius, expected] :
         {std::pair{c.limit, c.onOuter}, std::pair{c.limit - std::sqrt(3.0), c.onSecond}}) {
        std::vector<double> angles;
        for (std::size_t k = 0; k < c.count; ++k)
            if (std::abs(std::hypot(xy[2 * k], xy[2 * k + 1]) - radius) < 1e-9)
                angles.push_back(std::atan2(xy[2 * k + 1], xy[2 * k]));
        ASSERT_EQ(angles.size(), expected) << "on the ring of radius " << radius;
        if (expected > 0 && expected < left) {
            EXPECT_LT(2 * radius * std::sin(std::numbers::pi / static_cast<double>(expected + 1)), 2)
                << "one more would have fitted on the ring of radius " << radius;
        }
        left -= expected;
        if (angles.size() < 2)
            continue;
        std::sort(angles.begin(), angles.end());
        angles.push_back(angles.front() + 2 * std::numbers::pi);
        for (std::size_t k = 1; k < angles.size(); ++k)
            EXPECT_GE(2 * radius * std::sin((angles[k] - angles[k - 1]) / 2), 2 - 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RingsOnCore,
    ::testing::Values(Rings{"OneRing", 300, 11, 1, 34, 0}, Rings{"TwoRings", 300, 11, 2, 34, 29},
                      Rings{"CountEndsOnTheOuterRing", 20, 11, 2, 20, 0},
                      Rings{"NoRoomForARing", 7, 2.9, 1, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

struct Hopping {
    const char* name;
    std::uint64_t evaluations;
    bool stopped;
    bool reachesTheOptimum;
};

class PolishedHops : public ::testing::TestWithParam<Hopping> {};

// Nineteen circles on the lattice, the hexagon of 1 + 6 + 12, which its own polish leaves as
// it is, 2.8 % over the proven optimum 1 + sqrt 2 + sqrt 6: the hops reach that exactly, within
// the budget, the same from the same stream; a budget too short for one polished hop, or a
// search stopped at once, leaves the hexagon.
TEST_P(PolishedHops, ReachTheOptimumOfNineteenFromItsLattice)
{
    const Hopping c = GetParam();
    const FittedLayout hexagon = fitted(latticeStart(19, 0), 2);
    ASSERT_NEAR(hexagon.centreLimit, 4, 1e-12);
    ASSERT_EQ(polishedContacts(hexagon, 2).centreLimit, hexagon.centreLimit);
    const auto interrupted = [&] { return c.stopped; };
    std::uint64_t spent = 0;
    const FittedLayout layout =
        polishedHops(hexagon, 19, c.evaluations, RandomStream(2, 1, 0), interrupted, spent);
    expectFits(layout, 19);
    EXPECT_LE(spent, std::max<std::uint64_t>(c.evaluations, 1));
    const double optimum = std::sqrt(2.0) + std::sqrt(6.0); // the limit of the centres
    if (c.reachesTheOptimum) {
        EXPECT_NEAR(layout.centreLimit, optimum, 1e-12);
    } else {
        EXPECT_EQ(layout.xy, hexagon.xy);
    }

    std::uint64_t again = 0;
    const FittedLayout same =
        polishedHops(hexagon, 19, c.evaluations, RandomStream(2, 1, 0), interrupted, again);
    EXPECT_EQ(same.xy, layout.xy);
    EXPECT_EQ(again, spent);
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, PolishedHops,
    ::testing::Values(Hopping{"Ample", 200'000, false, true},
                      Hopping{"LessThanOnePolish", kPolishedHopCharge * 19, false, false},
                      Hopping{"StoppedAtOnce", 200'000, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Eleven circles on the lattice's points nearest a lattice point: the proven optimum, the limit
// 1 / sin 20°, lies a strong shake or a turn away, where small shakes alone stall on many
// streams (14 of 32 with them). Forty-five polished hops reach it on every one; fifteen did on
// about nine streams in ten.
TEST(PolishedHopsFromALattice, ReachTheOptimumOfElevenOnEveryStream)
{
    const FittedLayout lattice = fitted(latticeStart(11, 0), 2);
    const double optimum = 1 / std::sin(std::numbers::pi / 9);
    for (std::uint64_t stream = 0; stream < 16; ++stream) {
        std::uint64_t spent = 0;
        const FittedLayout layout = polishedHops(lattice, 11, 45 * kPolishedHopCharge * 11 + 20'000,
                                                 RandomStream(2, 1, stream), {}, spent);
        expectFits(layout, 11);
        EXPECT_NEAR(layout.centreLimit, optimum, 1e-9) << "stream " << stream;
    }
}

} // namespace
