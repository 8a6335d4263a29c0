#include "packing/packing.h"
#include "packing/shrinkinsert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using namespace cercles::packing;

// Holes of diameter 1 at gap 0: the unit circles are of radius one half, and the plate's
// diameter is the container radius of unit circles.
struct UnitPlate {
    explicit UnitPlate(double ratio) : plate{ratio, 1, 0} {}

    std::optional<std::vector<Centre>> accept(const std::vector<double>& unit)
    {
        ++offered;
        std::vector<Centre> holes;
        for (std::size_t k = 0; k + 1 < unit.size(); k += 2)
            holes.push_back({unit[k] / 2, unit[k + 1] / 2});
        holes = roundedForExport(holes);
        if (!isValidLayout(plate, holes))
            return std::nullopt;
        return holes;
    }
    Acceptance acceptance()
    {
        return [this](const std::vector<double>& unit) { return accept(unit); };
    }
    double centreLimit() const { return plate.plateDiameter - 1; }

    Plate plate;
    int offered = 0;
};

// Five around one, the best for six circles, and one more in a gap of the rim: the seven fit
// the same container only once the five have become six around the middle.
std::vector<double> fiveAroundOneAndOneMore()
{
    std::vector<double> xy{0, 0};
    for (int k = 0; k < 5; ++k) {
        xy.push_back(2 * std::cos(2 * std::numbers::pi * k / 5));
        xy.push_back(2 * std::sin(2 * std::numbers::pi * k / 5));
    }
    xy.push_back(2 * std::cos(std::numbers::pi / 5));
    xy.push_back(2 * std::sin(std::numbers::pi / 5));
    return xy;
}

struct Fit {
    const char* name;
    std::size_t count;
    double optimum; // proven container radius of `count` unit circles
    std::vector<double> layout; // none: from `start`
    ShrinkStart start;
};

class ShrinkToFitKnown : public ::testing::TestWithParam<Fit> {};

// Just above the optimum, the search reaches a layout of all the circles that passes the
// plate's check, within its budget.
TEST_P(ShrinkToFitKnown, FitsJustAboveTheOptimum)
{
    const Fit& fit = GetParam();
    UnitPlate plate(fit.optimum * (1 + 1e-7));
    InsertPlan plan;
    plan.layout = fit.layout;
    plan.count = fit.count;
    plan.start = fit.start;
    plan.centreLimit = plate.centreLimit();
    plan.evaluations = 400'000;
    const InsertOutcome outcome = shrinkToFit(plan, RandomStream(3), {}, plate.acceptance());
    ASSERT_TRUE(outcome.layout.has_value());
    EXPECT_EQ(outcome.layout->size(), fit.count);
    EXPECT_TRUE(isValidLayout(plate.plate, *outcome.layout));
    EXPECT_LE(outcome.closest.centreLimit, plate.centreLimit() + 1e-9);
    EXPECT_LE(outcome.evaluations, plan.evaluations);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ShrinkToFitKnown,
    ::testing::Values(
        Fit{"SevenFromFiveAroundOne", 7, 3, fiveAroundOneAndOneMore(), ShrinkStart::FromBest},
        Fit{"EightScattered", 8, 1 + 1 / std::sin(std::numbers::pi / 7), {}, ShrinkStart::Scattered},
        Fit{"NineteenFromTheLattice", 19, 1 + std::sqrt(2.0) + std::sqrt(6.0), {},
            ShrinkStart::Lattice}),
    [](const auto& param) { return std::string(param.param.name); });

// Below the optimum nothing fits: the budget is spent, the check never sees a layout that
// the container says is too large, and the smallest container met is no smaller than the
// optimum. The same seed gives the same container again.
TEST(ShrinkToFitTooSmall, SpendsTheBudgetAndKeepsTheSmallestContainer)
{
    const double optimum = 1 + std::sqrt(2.0) + std::sqrt(6.0);
    UnitPlate plate(optimum * (1 - 1e-4));
    InsertPlan plan;
    plan.count = 19;
    plan.start = ShrinkStart::Lattice;
    plan.centreLimit = plate.centreLimit();
    plan.evaluations = 60'000;
    const InsertOutcome first = shrinkToFit(plan, RandomStream(5), {}, plate.acceptance());
    EXPECT_FALSE(first.layout.has_value());
    EXPECT_EQ(plate.offered, 0);
    EXPECT_LE(first.evaluations, plan.evaluations);
    EXPECT_GE(first.evaluations, plan.evaluations * 9 / 10);
    EXPECT_GT(first.closest.centreLimit, plate.centreLimit());
    EXPECT_GE(first.closest.centreLimit, optimum - 1 - 1e-9);
    ASSERT_EQ(first.closest.xy.size(), 2 * plan.count);

    const InsertOutcome again = shrinkToFit(plan, RandomStream(5), {}, plate.acceptance());
    EXPECT_EQ(again.closest.centreLimit, first.closest.centreLimit);
    EXPECT_EQ(again.closest.xy, first.closest.xy);
    EXPECT_EQ(again.evaluations, first.evaluations);
}

// Budgets too short for the first settling, as the last attempts of a search get: each
// stretch starts afresh until one has a layout, and none spends more than it was given.
TEST(ShrinkToFitShortBudgets, NeverOverspendAndOnlyFitWhatPasses)
{
    UnitPlate plate((1 + std::sqrt(2.0) + std::sqrt(6.0)) * (1 + 1e-7));
    for (const ShrinkStart start : {ShrinkStart::Lattice, ShrinkStart::Scattered, ShrinkStart::FromBest}) {
        for (const std::uint64_t evaluations : {1u, 40u, 400u, 13'000u, 30'000u}) {
            InsertPlan plan;
            plan.count = 19;
            plan.start = start;
            plan.centreLimit = plate.centreLimit();
            plan.evaluations = evaluations;
            const InsertOutcome outcome = shrinkToFit(plan, RandomStream(evaluations), {},
                                                      plate.acceptance());
            EXPECT_LE(outcome.evaluations, evaluations) << evaluations;
            if (outcome.layout) {
                EXPECT_TRUE(isValidLayout(plate.plate, *outcome.layout));
            }
            if (!outcome.closest.xy.empty()) {
                EXPECT_EQ(outcome.closest.xy.size(), 2 * plan.count);
            }
        }
    }
}

// A fitted layout carried on from goes on shrinking from where it was, and an interruption
// ends the search before it spends anything more.
TEST(ShrinkToFitCarryOn, StartsFromAFittedLayoutAndStopsWhenInterrupted)
{
    UnitPlate plate(3 * (1 + 1e-7));
    InsertPlan plan;
    plan.layout = fiveAroundOneAndOneMore();
    plan.count = 7;
    plan.centreLimit = plate.centreLimit();
    plan.evaluations = 200'000;
    // Spread until no pair overlaps: a container of about 2.6 centre limits, far too large.
    const FittedLayout spread = fitted(plan.layout, 2);
    ASSERT_GT(spread.centreLimit, 2.5);
    plan.layout = spread.xy;
    plan.fittedLimit = spread.centreLimit;

    const InsertOutcome stopped = shrinkToFit(plan, RandomStream(1), [] { return true; },
                                              plate.acceptance());
    EXPECT_FALSE(stopped.layout.has_value());
    EXPECT_EQ(stopped.closest.centreLimit, spread.centreLimit);

    const InsertOutcome outcome = shrinkToFit(plan, RandomStream(1), {}, plate.acceptance());
    ASSERT_TRUE(outcome.layout.has_value());
    EXPECT_TRUE(isValidLayout(plate.plate, *outcome.layout));
}

} // namespace
