#include "packing/contactpolish.h"
#include "packing/packing.h"
#include "packing/randomstream.h"
#include "packing/shrinkattempt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace cercles::packing;

constexpr double kSpacing = 2;

// `ring` circles evenly round a circle of radius `radius`, one at `phase`, and `inner` more
// at the given points.
std::vector<double> ringLayout(int ring, double radius, double phase, std::vector<double> inner = {})
{
    std::vector<double> xy = std::move(inner);
    for (int k = 0; k < ring; ++k) {
        const double angle = phase + 2 * std::numbers::pi * k / ring;
        xy.push_back(radius * std::cos(angle));
        xy.push_back(radius * std::sin(angle));
    }
    return xy;
}

// A layout as the hops leave it: the optimum a little too large and shaken, then fitted.
FittedLayout nearly(const std::vector<double>& optimum, std::uint64_t seed)
{
    RandomStream random(seed);
    std::vector<double> xy = optimum;
    for (double& coordinate : xy)
        coordinate = coordinate * (1 + 3e-6) + random.uniform(-2e-6, 2e-6);
    return fitted(xy, kSpacing);
}

bool holds(const FittedLayout& layout)
{
    std::vector<Centre> holes;
    for (std::size_t k = 0; k + 1 < layout.xy.size(); k += 2)
        holes.push_back({layout.xy[k], layout.xy[k + 1]});
    return isValidLayout({2 * (layout.centreLimit + 1), 2, 0}, holes);
}

struct Jammed {
    const char* name;
    std::vector<double> optimum;
    double limit; // the centre limit of the optimum: R_N - 1
};

class ContactPolishJammed : public ::testing::TestWithParam<Jammed> {};

// The settle stops a few millionths short; the polish goes the rest of the way.
TEST_P(ContactPolishJammed, ReachesTheExactOptimum)
{
    const Jammed& jammed = GetParam();
    for (std::uint64_t seed : {1, 2, 3}) {
        const FittedLayout start = nearly(jammed.optimum, seed);
        ASSERT_GT(start.centreLimit, jammed.limit + 1e-7);
        const FittedLayout polished = polishedContacts(start, kSpacing);
        EXPECT_NEAR(polished.centreLimit, jammed.limit, 1e-12) << "seed " << seed;
        EXPECT_TRUE(holds(polished)) << "seed " << seed;
        // The fitted layout's own limit, not a figure the polish merely claims.
        EXPECT_EQ(fitted(polished.xy, kSpacing).centreLimit, polished.centreLimit);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ContactPolishJammed,
    ::testing::Values(Jammed{"TwoSideBySide", ringLayout(2, 1, 0.3), 1},
                      Jammed{"Triangle", ringLayout(3, 2 / std::sqrt(3.0), 0.1), 2 / std::sqrt(3.0)},
                      Jammed{"Square", ringLayout(4, std::sqrt(2.0), 0.7), std::sqrt(2.0)},
                      // The centre touches all six: more contacts than the ring needs.
                      Jammed{"SevenAroundOne", ringLayout(6, 2, 0.2, {0, 0}), 2}),
    [](const auto& param) { return std::string(param.param.name); });

// Eight: seven round the rim and one loose inside, which has no contact to solve for and
// must stay where it was.
TEST(ContactPolishRattler, LeavesTheLooseCircleAndJamsTheRing)
{
    const double limit = 1 / std::sin(std::numbers::pi / 7);
    const FittedLayout start = nearly(ringLayout(7, limit, 0.4, {0.12, -0.05}), 5);
    const FittedLayout polished = polishedContacts(start, kSpacing);
    EXPECT_NEAR(polished.centreLimit, limit, 1e-12);
    EXPECT_TRUE(holds(polished));
    EXPECT_NEAR(polished.xy[0], start.xy[0], 1e-9);
    EXPECT_NEAR(polished.xy[1], start.xy[1], 1e-9);
}

// Circles scattered with room to spare: the layout slides along what its contacts leave free,
// taking each gap that closes as a new contact, down to the optimum of its basin (for seven
// round the rim, not the best of all).
TEST(ContactPolishLoose, SlidesDownToTheHeldLayout)
{
    struct Case {
        std::vector<double> angles;
        double radius;
        double limit;
    };
    const std::vector<Case> cases = {
        {{0, 1.9, 4}, 1.5, 2 / std::sqrt(3.0)},
        {{0, 1.5, 3.3, 4.6}, 1.8, std::sqrt(2.0)},
        {{0, 0.9, 1.8, 2.7, 3.6, 4.5, 5.4}, 2.4, 1 / std::sin(std::numbers::pi / 7)},
    };
    for (const Case& loose : cases) {
        std::vector<double> xy;
        for (double angle : loose.angles) {
            xy.push_back(loose.radius * std::cos(angle));
            xy.push_back(loose.radius * std::sin(angle));
        }
        const FittedLayout start = fitted(xy, kSpacing);
        const FittedLayout polished = polishedContacts(start, kSpacing);
        EXPECT_NEAR(polished.centreLimit, loose.limit, 1e-12) << loose.angles.size();
        EXPECT_TRUE(holds(polished)) << loose.angles.size();
    }
}

// A ring of 150 jammed round the rim, its centre limit, and loose circles inside it.
constexpr int kRing = 150;
const double kRingLimit = 1 / std::sin(std::numbers::pi / kRing);
std::vector<double> looseInside()
{
    std::vector<double> inner;
    for (int row = -4; row <= 4; ++row)
        for (int column = -4; column <= 4; ++column)
            inner.insert(inner.end(), {3.0 * column + 0.3 * row, 3.0 * row});
    return inner;
}

// Beyond a hundred and twenty circles the contacts are solved sparse: a ring of 150 jammed
// round the rim, shaken as the hops leave it, with loose circles inside, which have no
// contact and stay where they were. Solved twice, the same bits.
TEST(ContactPolishLarge, JamsALongRingAndLeavesTheLooseInside)
{
    const double limit = kRingLimit;
    const std::vector<double> inner = looseInside();
    for (std::uint64_t seed : {7, 8}) {
        const FittedLayout start = nearly(ringLayout(kRing, limit, 0.25, inner), seed);
        ASSERT_GT(start.centreLimit, limit + 1e-5);
        const FittedLayout polished = polishedContacts(start, kSpacing);
        EXPECT_NEAR(polished.centreLimit, limit, 1e-10 * limit) << "seed " << seed;
        EXPECT_TRUE(holds(polished)) << "seed " << seed;
        // Fitted again, a layout this large may move by a rounding.
        EXPECT_NEAR(fitted(polished.xy, kSpacing).centreLimit, polished.centreLimit, 1e-13 * limit);
        for (std::size_t k = 0; k < inner.size(); ++k)
            EXPECT_NEAR(polished.xy[k], start.xy[k], 1e-9) << "coordinate " << k;
        const FittedLayout again = polishedContacts(start, kSpacing);
        EXPECT_EQ(again.xy, polished.xy);
    }
}

// Told to stop, the polish takes no further step and keeps the smallest layout met so far:
// the start when told at once, after a few steps a layout between the start and the whole
// polish, and never one that does not hold.
TEST(ContactPolishInterrupted, StopsBetweenStepsWithTheBestSoFar)
{
    const double limit = kRingLimit;
    const std::vector<double> inner = looseInside();
    const FittedLayout start = nearly(ringLayout(kRing, limit, 0.25, inner), 7);
    const FittedLayout whole = polishedContacts(start, kSpacing);
    for (int steps : {0, 1, 3}) {
        int asked = 0;
        int askedAfterStop = 0;
        const FittedLayout polished = polishedContacts(start, kSpacing, [&] {
            const bool stop = asked++ >= steps;
            askedAfterStop += stop;
            return stop;
        });
        // Once per pass over the tolerances, no step after.
        EXPECT_LE(askedAfterStop, 2) << steps << " steps";
        EXPECT_TRUE(holds(polished)) << steps << " steps";
        EXPECT_LE(polished.centreLimit, start.centreLimit) << steps << " steps";
        EXPECT_GE(polished.centreLimit, whole.centreLimit) << steps << " steps";
        if (steps == 0) {
            EXPECT_EQ(polished.xy, start.xy);
        }
    }
    EXPECT_LT(whole.centreLimit, start.centreLimit);
}

// Layouts the contacts cannot improve come back as they were, to the last bit.
TEST(ContactPolishRefusal, LeavesWhatItCannotImprove)
{
    const std::vector<FittedLayout> layouts = {
        // Every contact exact and balanced to first order (folding it gains only at second order).
        {{-2, 0, 0, 0, 2, 0}, 2},
        // Coincident centres: no container fits them.
        fitted({0, 0, 0, 0, 3, 0}, kSpacing),
    };
    for (const FittedLayout& layout : layouts) {
        const FittedLayout polished = polishedContacts(layout, kSpacing);
        EXPECT_EQ(polished.xy, layout.xy);
        EXPECT_EQ(polished.centreLimit, layout.centreLimit);
    }
}

// On layouts the search itself settles: never a larger container, always one that holds.
TEST(ContactPolishSearched, NeverWorseAndAlwaysValid)
{
    // 200: the sparse solve, on a layout far from jammed.
    for (std::size_t count : {11, 19, 30, 200}) {
        ShrinkPlan plan;
        plan.start = ShrinkStart::Scattered;
        plan.best = latticeStart(count, 0);
        const FittedLayout lattice = fitted(plan.best, kSpacing);
        plan.best = lattice.xy;
        plan.bestLimit = lattice.centreLimit;
        plan.evaluations = 20'000;
        std::uint64_t spent = 0;
        const FittedLayout settled = shrinkFurther(plan, count, RandomStream(count), {}, spent);
        const FittedLayout polished = polishedContacts(settled, kSpacing);
        EXPECT_LE(polished.centreLimit, settled.centreLimit) << count;
        EXPECT_TRUE(holds(polished)) << count;
        ASSERT_EQ(polished.xy.size(), 2 * count);
    }
}

} // namespace
