#include "packing/shrinkinsert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cercles::packing {

namespace {

constexpr double kSpacing = 2;
// The hops go in stretches of this share of the budget, and no shorter than kLeastStretch
// evaluations: the plate is asked after each, and each ends with the polish that takes the
// last millionths off.
constexpr double kStretchShare = 0.25;
constexpr std::uint64_t kLeastStretch = 12'000;
// How far past the plate's limit a fitted container may reach and still go to the check,
// which allows a thousandth of a millionth of the pitch.
constexpr double kCheckSlack = 1e-9;

} // namespace

InsertOutcome shrinkToFit(const InsertPlan& plan, RandomStream random,
                          const std::function<bool()>& interrupted, const Acceptance& accept)
{
    InsertOutcome outcome;
    auto fits = [&](const FittedLayout& layout) {
        if (!(layout.centreLimit <= plan.centreLimit + kCheckSlack))
            return false;
        outcome.layout = accept(layout.xy);
        return outcome.layout.has_value();
    };

    if (plan.fittedLimit > 0) {
        outcome.closest = {plan.layout, plan.fittedLimit};
    } else if (plan.layout.empty()) {
        outcome.closest.centreLimit = std::numeric_limits<double>::infinity();
    } else {
        ShrinkingContainer container(kSpacing, plan.centreLimit);
        container.setInterruption([&] {
            if (container.evaluations() >= plan.evaluations || (interrupted && interrupted()))
                throw SearchInterrupted{};
        });
        std::vector<double> xy = plan.layout;
        double limit = plan.centreLimit;
        try {
            container.settle(xy, limit, 1e-2);
        } catch (const SearchInterrupted&) {
        }
        outcome.evaluations = container.evaluations();
        outcome.closest = fitted(xy, kSpacing);
    }

    const std::uint64_t stretch = std::max(
        kLeastStretch, static_cast<std::uint64_t>(kStretchShare * static_cast<double>(plan.evaluations)));
    while (!fits(outcome.closest) && outcome.evaluations < plan.evaluations &&
           !(interrupted && interrupted())) {
        ShrinkPlan hops;
        hops.best = outcome.closest.xy;
        hops.bestLimit = outcome.closest.centreLimit;
        hops.evaluations = std::min(stretch, plan.evaluations - outcome.evaluations);
        // Until a stretch has settled a first layout (a short budget may not), each starts
        // afresh.
        hops.start = !outcome.closest.xy.empty() ? ShrinkStart::FromBest
                     : plan.start == ShrinkStart::FromBest ? ShrinkStart::Lattice
                                                           : plan.start;
        crushWhenLarge(hops, plan.count);
        std::uint64_t spent = 0;
        outcome.closest = shrinkFurther(hops, plan.count, random, interrupted, spent);
        // A stretch that evaluates nothing would come round for ever.
        outcome.evaluations += std::max<std::uint64_t>(spent, 1);
        random = RandomStream(random.next());
    }
    return outcome;
}

} // namespace cercles::packing
