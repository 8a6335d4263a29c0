#include "packing/packing.h"

#include "packing/bandrings.h"
#include "packing/gapfinder.h"
#include "packing/onemoreattempt.h"
#include "packing/outwardorder.h"
#include "packing/parallelattempts.h"
#include "packing/plateshape.h"
#include "packing/platescale.h"
#include "packing/shapepenalty.h"
#include "packing/shrinkinsert.h"
#include "packing/randomstream.h"
#include "packing/targetsearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>

namespace cercles::packing {

namespace {

using Clock = std::chrono::steady_clock;

// Attempts per round under an evaluation budget, whatever the number of threads, so that a
// seed gives the same rounds on any machine; on the clock, as many whole waves of the threads.
constexpr std::size_t kTasksPerRound = 16;
// How far the repair aims past the limits, as a fraction of the check's tolerance, so that
// layouts jammed against each other still pass once rounded.
constexpr double kMarginOfTolerance = 0.25;
// Below this many holes, every other attempt starts from a random layout and one in four
// from the best one plus a circle, scattered by kScatter radii: for a few hundred circles the
// best packings are far from any lattice.
constexpr std::size_t kRandomStartsUpTo = 400;
constexpr double kScatter = 0.6;
// From this many holes on, an attempt moves only the circles around its focus, within one
// of these distances (in radii) by turns.
constexpr std::size_t kLocalRepairFrom = 200;
constexpr double kFreeRadii[] = {0, 12, 0, 20};
// From this many on, a repair of the whole plate takes too long: every repair is local.
constexpr std::size_t kLocalRepairOnlyFrom = 2500;
// A round's attempts start afresh from the best layout; their budget doubles after each
// round without luck, and starts again from what the last hole found took.
// An attempt either succeeds early or not at all: many short ones do better than a few
// long ones, so the budget stays small, and a fresh layout gets a fixed one.
constexpr std::uint64_t kFirstTaskBudget = 4000;
constexpr std::uint64_t kLastTaskBudget = 64000;
constexpr std::uint64_t kFreshLayoutBudget = 80000;
// Once the attempts spend the last budget in vain, one in four of a round's attempts seeks
// the smallest container for one circle more instead, on a bare disc (the shrinking container
// knows no opening and no fixing hole) of up to kShrinkUpTo circles (beyond, local repairs
// do better), with as many evaluations as the smallest plate's search gives its attempts.
constexpr std::size_t kShrinkEvery = 4;
constexpr std::size_t kShrinkUpTo = 600;
constexpr std::size_t kScatteredShrinkUpTo = 120;
// From kTargetFrom to kTargetUpTo circles on a bare disc, where the climb fits its holes one
// by one and slowly, half the threads go to a target search beside it (targetsearch.h); under
// an evaluation budget, half the evaluations, on however many threads, so that the layout is
// the same on any machine.
constexpr std::size_t kTargetFrom = 120;
constexpr std::size_t kTargetUpTo = 3000;

// The layout in units of length, as exported, when it passes the check.
std::optional<std::vector<Centre>> verified(const Plate& plate, const std::vector<double>& unit,
                                            double halfPitch)
{
    std::vector<Centre> holes;
    holes.reserve(unit.size() / 2);
    for (std::size_t i = 0; i + 1 < unit.size(); i += 2)
        holes.push_back({unit[i] * halfPitch, unit[i + 1] * halfPitch});
    sortOutward(holes);
    holes = roundedForExport(holes);
    if (!isValidLayout(plate, holes))
        return std::nullopt;
    return holes;
}

struct TaskResult {
    std::optional<std::vector<Centre>> holes;
    std::uint64_t evaluations = 0;
    std::optional<FittedLayout> closest; // a shrinking attempt's smallest container
};

// A round's attempt: one more circle in the plate, or the smallest container for as many.
struct RoundTask {
    AttemptPlan oneMore;
    std::optional<InsertPlan> shrink;
};

class RoundRunner {
public:
    RoundRunner(const Plate& plate, const SearchLimits& limits, double halfPitch,
                const std::atomic<bool>* stop, Clock::time_point deadline)
        : plate_(plate), limits_(limits), halfPitch_(halfPitch), stop_(stop),
          deadline_(deadline),
          threads_(attemptThreads(limits.threads))
    {
    }

    // Runs the round's attempts on the threads and waits for them, calling `tick` twenty
    // times a second meanwhile, so that with the work between rounds the caller still hears
    // at least every tenth of a second. Attempt k after a found layout at j < k is cut short; in a
    // timed search, every other attempt is.
    std::vector<TaskResult> run(const std::vector<RoundTask>& plans, std::uint64_t round,
                                const std::function<void()>& tick)
    {
        std::vector<TaskResult> results(plans.size());
        std::atomic<std::size_t> firstFound{std::numeric_limits<std::size_t>::max()};
        const bool timed = !limits_.evaluations.has_value();
        runParallelAttempts(
            plans.size(), threads_,
            [&](std::size_t k, const std::atomic<bool>& abandoned) {
                auto cutShort = [&, k] {
                    const std::size_t found = firstFound.load();
                    if (timed ? found != std::numeric_limits<std::size_t>::max() : found < k)
                        return true;
                    if (abandoned.load())
                        return true;
                    if (stop_ && stop_->load())
                        return true;
                    return timed && Clock::now() >= deadline_;
                };
                if (cutShort())
                    return;
                const Acceptance accept = [&](const std::vector<double>& unit) {
                    return verified(plate_, unit, halfPitch_);
                };
                const RandomStream random(limits_.seed, round, k);
                if (plans[k].shrink) {
                    InsertOutcome outcome = shrinkToFit(*plans[k].shrink, random, cutShort, accept);
                    results[k].evaluations = outcome.evaluations;
                    results[k].holes = std::move(outcome.layout);
                    results[k].closest = std::move(outcome.closest);
                } else {
                    const AttemptOutcome outcome = tryOneMore(plans[k].oneMore, random, cutShort, accept);
                    results[k].evaluations = outcome.evaluations;
                    results[k].holes = outcome.layout;
                }
                if (results[k].holes) {
                    std::size_t found = firstFound.load();
                    while (k < found && !firstFound.compare_exchange_weak(found, k)) {
                    }
                }
            },
            tick);
        return results;
    }

private:
    const Plate& plate_;
    const SearchLimits& limits_;
    double halfPitch_;
    const std::atomic<bool>* stop_;
    Clock::time_point deadline_;
    unsigned threads_;
};

// The budget of one search: its clock, its evaluations and the caller's stop.
class SearchBudget {
public:
    SearchBudget(const SearchLimits& limits, const std::atomic<bool>* stop)
        : evaluations_(limits.evaluations), stop_(stop), started_(Clock::now()),
          // Up to a year: beyond it the clock's arithmetic would overflow.
          seconds_(limits.seconds > 0 ? std::min(limits.seconds, 3.2e7) : 0.0),
          deadline_(started_ + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(seconds_)))
    {
    }

    bool stopped() const { return stop_ && stop_->load(); }
    bool timed() const { return !evaluations_.has_value(); }
    // The stop, or the clock of a timed search: what ends the phases that count no evaluation.
    bool interrupted() const { return stopped() || (timed() && Clock::now() >= deadline_); }
    bool over() const
    {
        if (stopped())
            return true;
        return timed() ? Clock::now() >= deadline_ : spent >= *evaluations_;
    }
    double fractionDone() const
    {
        if (evaluations_)
            return *evaluations_ ? std::min(1.0, static_cast<double>(spent) /
                                                     static_cast<double>(*evaluations_))
                                 : 1.0;
        return seconds_ > 0 ? std::min(1.0, elapsed() / seconds_) : 1.0;
    }
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }
    // What one attempt of a round may spend: `wanted`, or a share of what is left.
    std::uint64_t taskBudget(std::uint64_t wanted) const
    {
        if (!evaluations_)
            return wanted;
        // Rounded up, without wrapping near the type's end.
        const std::uint64_t left = *evaluations_ > spent ? *evaluations_ - spent : 0;
        return std::min(wanted, left / kTasksPerRound + (left % kTasksPerRound != 0));
    }
    Clock::time_point deadline() const { return deadline_; }
    // Half the evaluations left, for a search beside this one; none on the clock.
    std::optional<std::uint64_t> halfForAnother()
    {
        if (!evaluations_)
            return std::nullopt;
        const std::uint64_t left = *evaluations_ > spent ? *evaluations_ - spent : 0;
        *evaluations_ -= left / 2;
        return left / 2;
    }

    std::uint64_t spent = 0;

private:
    std::optional<std::uint64_t> evaluations_;
    const std::atomic<bool>* stop_;
    Clock::time_point started_;
    double seconds_;
    Clock::time_point deadline_;
};

// The centres of `start` that keep clear of the rim, the opening and the fixing holes: what a
// maker keeps of an arrangement laid out on the bare disc.
std::vector<Centre> withinShape(const Plate& plate, const std::vector<Centre>& start)
{
    const PlateShape shape = plateShape(plate);
    const double tolerance = layoutTolerance(plate);
    std::vector<Centre> kept;
    for (const Centre& hole : start)
        if (std::isfinite(hole.x) && std::isfinite(hole.y) && allowsCentre(shape, hole, tolerance))
            kept.push_back(hole);
    return kept;
}

// The best of the lattice and the valid starts, rounded as exported. A start that does not
// pass the check is only a start the less.
SearchResult bestStart(const Plate& plate, const std::vector<std::vector<Centre>>& givenStarts,
                       const SearchBudget& budget)
{
    SearchResult result;
    // First, as it refuses the plates of too many holes.
    LatticeResult lattice = bestLattice(plate, [&] { return budget.interrupted(); });
    std::vector<std::vector<Centre>> starts;
    const bool shaped = hasFeatures(plate.features);
    if (shaped) {
        const PlateScale scale = plateScale(plate);
        starts.push_back(bandRings(plateShape(plate), 2 * scale.halfPitch, scale.tolerance,
                                   [&] { return budget.interrupted(); }));
        result.ringsCount = isValidLayout(plate, roundedForExport(starts.back()))
                                ? starts.back().size()
                                : 0;
        for (const std::vector<Centre>& start : givenStarts)
            starts.push_back(withinShape(plate, start));
    }
    const std::vector<std::vector<Centre>>& candidates = shaped ? starts : givenStarts;
    std::vector<Centre> latticeHoles = roundedForExport(lattice.holes);
    result.latticeCount = latticeHoles.size();
    result.latticeComplete = lattice.complete;
    // The lattice passes the check by construction; the search starts from nothing rather
    // than from a layout that would not.
    if (isValidLayout(plate, latticeHoles))
        result.holes = std::move(latticeHoles);
    for (const std::vector<Centre>& start : candidates) {
        if (budget.stopped())
            break;
        if (start.size() <= result.holes.size() || !isValidLayout(plate, start))
            continue;
        std::vector<Centre> rounded = roundedForExport(start);
        if (isValidLayout(plate, rounded)) {
            sortOutward(rounded);
            result.holes = std::move(rounded);
        }
    }
    return result;
}

// The attempts of one round from `holes`: each inserts a circle at one of the widest gaps,
// or (on small plates) starts from a random or scattered layout.
std::vector<AttemptPlan> roundPlans(const std::vector<Centre>& holes, const PlateScale& scale,
                                    const UnitShape* shape, std::uint64_t budget,
                                    std::size_t roundSize)
{
    const std::vector<double> base = unitLayout(holes, scale.halfPitch);
    const std::vector<Gap> gaps = widestGaps(base, scale.centreLimit, roundSize,
                                             static_cast<std::size_t>(-1), {}, shape);
    std::vector<AttemptPlan> plans(roundSize);
    for (std::size_t k = 0; k < plans.size(); ++k) {
        plans[k].base = base;
        plans[k].centreLimit = scale.centreLimit;
        plans[k].margin = kMarginOfTolerance * scale.tolerance / scale.halfPitch;
        plans[k].evaluations = budget;
        plans[k].shape = shape;
        if (holes.size() >= kLocalRepairFrom)
            plans[k].freeRadius = kFreeRadii[k % std::size(kFreeRadii)];
        if (holes.size() >= kLocalRepairOnlyFrom && plans[k].freeRadius == 0)
            plans[k].freeRadius = kFreeRadii[std::size(kFreeRadii) - 1];
        const bool fewHoles = holes.size() < kRandomStartsUpTo;
        const bool randomStart = fewHoles && k % 2 == 1;
        if (fewHoles && k % 4 != 0)
            plans[k].evaluations = std::min(budget, kFreshLayoutBudget);
        if (fewHoles && k % 4 == 2)
            plans[k].scatter = kScatter;
        if (!randomStart && !gaps.empty())
            plans[k].insertAt = gaps[(fewHoles ? k / 2 : k) % gaps.size()];
    }
    return plans;
}

// The round's attempts, one in four seeking the smallest container for one circle more when
// `shrinking`: from `closest`, the smallest met so far, or, the first time, from a circle put
// into a gap, from the lattice or (few circles) from a random layout.
std::vector<RoundTask> roundTasks(std::vector<AttemptPlan> plans, bool shrinking,
                                  const std::optional<FittedLayout>& closest,
                                  std::uint64_t shrinkBudget)
{
    std::vector<RoundTask> tasks(plans.size());
    for (std::size_t k = 0; k < plans.size(); ++k) {
        tasks[k].oneMore = std::move(plans[k]);
        if (!shrinking || k % kShrinkEvery != kShrinkEvery - 1)
            continue;
        const AttemptPlan& neighbour = tasks[k - k % kShrinkEvery].oneMore;
        InsertPlan shrink;
        shrink.count = neighbour.base.size() / 2 + 1;
        shrink.centreLimit = neighbour.centreLimit;
        shrink.evaluations = shrinkBudget;
        if (closest) {
            shrink.layout = closest->xy;
            shrink.fittedLimit = closest->centreLimit;
        } else if ((k / kShrinkEvery) % 2 == 0 && neighbour.insertAt) {
            shrink.layout = neighbour.base;
            shrink.layout.push_back(neighbour.insertAt->x);
            shrink.layout.push_back(neighbour.insertAt->y);
        } else if ((k / kShrinkEvery) % 4 == 3 && shrink.count <= kScatteredShrinkUpTo) {
            shrink.start = ShrinkStart::Scattered;
        }
        tasks[k].shrink = std::move(shrink);
    }
    return tasks;
}

} // namespace

SearchResult findMostHoles(const Plate& plate, const SearchLimits& limits,
                           const std::vector<std::vector<Centre>>& starts,
                           const std::function<void(const SearchProgress&)>& progress,
                           const std::atomic<bool>* stop)
{
    SearchBudget budget(limits, stop);
    const PlateScale scale = plateScale(plate);
    const PlateShape shape = plateShape(plate);
    // The opening and the fixing holes in the penalty; a margin alone only moves the rim in.
    const double margin = kMarginOfTolerance * scale.tolerance / scale.halfPitch;
    const UnitShape unit = unitShape(shape, scale.halfPitch, margin / 2);
    const UnitShape* shapeTerms =
        shape.innerLimit || !shape.obstacles.empty() ? &unit : nullptr;
    SearchResult result = bestStart(plate, starts, budget);
    result.latticeOnly = scale.ratio > kMaxSearchRatio;
    auto report = [&] {
        if (progress)
            progress({result.holes.size(), budget.fractionDone(), result.secondsToBest});
    };

    // Two centres need a ratio of 2 at least; beyond kMaxSearchRatio the lattice it is.
    if (result.latticeOnly || scale.centreLimit < 1) {
        report();
        return result;
    }

    const unsigned threads = attemptThreads(limits.threads);
    const std::size_t wantedFirst = result.holes.size() + 1;
    std::optional<TargetSearch> targets;
    SearchLimits climbLimits = limits;
    if (!shapeTerms && wantedFirst >= kTargetFrom && wantedFirst <= kTargetUpTo &&
        (threads >= 2 || limits.evaluations)) {
        TargetSearchSetup setup;
        setup.centreLimit = scale.centreLimit;
        setup.accept = [&](const std::vector<double>& xy) { return verified(plate, xy, scale.halfPitch); };
        setup.halfPitch = scale.halfPitch;
        setup.seed = limits.seed;
        setup.threads = std::max(1u, threads / 2);
        climbLimits.threads = std::max(1u, threads - threads / 2);
        setup.evaluations = budget.halfForAnother();
        setup.deadline = budget.deadline();
        setup.stop = stop;
        targets.emplace(std::move(setup), result.holes);
    }
    RoundRunner runner(plate, climbLimits, scale.halfPitch, stop, budget.deadline());
    const std::size_t roundSize =
        attemptsPerRound(kTasksPerRound, attemptThreads(climbLimits.threads), budget.timed());
    std::uint64_t taskBudget = kFirstTaskBudget;
    // Whether the last round spent the last budget in vain, and the smallest container met
    // since for one circle more than the best layout.
    bool stalled = false;
    std::optional<FittedLayout> closest;
    report();
    for (std::uint64_t round = 0; !budget.over(); ++round) {
        if (targets) {
            if (std::optional<std::vector<Centre>> found = targets->better(result.holes.size())) {
                result.holes = std::move(*found);
                result.secondsToBest = budget.elapsed();
                closest.reset();
                stalled = false;
                taskBudget = kFirstTaskBudget;
                report();
            }
        }
        const std::size_t wanted = result.holes.size() + 1;
        const std::vector<RoundTask> plans = roundTasks(
            roundPlans(result.holes, scale, shapeTerms, budget.taskBudget(taskBudget), roundSize),
            stalled && !shapeTerms && wanted <= kShrinkUpTo, closest,
            budget.taskBudget(shrinkAttemptBudget(wanted)));
        if (budget.over())
            break;
        const std::vector<TaskResult> outcomes = runner.run(plans, round, report);
        std::optional<std::uint64_t> foundWith;
        for (const TaskResult& outcome : outcomes) {
            budget.spent += outcome.evaluations;
            if (outcome.holes) {
                result.holes = *outcome.holes;
                result.secondsToBest = budget.elapsed();
                foundWith = outcome.evaluations;
                break;
            }
        }
        if (foundWith) {
            closest.reset();
            if (targets)
                targets->offer(result.holes);
        } else {
            // Under an evaluation budget every attempt ran to its end: the smallest container
            // is the same on any thread count, the lowest-numbered attempt's among equals.
            for (const TaskResult& outcome : outcomes)
                if (outcome.closest && (!closest || outcome.closest->centreLimit < closest->centreLimit))
                    closest = outcome.closest;
        }
        stalled = !foundWith && taskBudget >= kLastTaskBudget;
        // The next hole is rarely easier to fit than the last one was.
        taskBudget = foundWith ? std::clamp(*foundWith, kFirstTaskBudget, kLastTaskBudget)
                               : std::min(taskBudget * 2, kLastTaskBudget);
        report();
    }
    if (targets) {
        std::uint64_t spent = 0;
        std::vector<Centre> theirs = targets->finish(report, spent);
        if (theirs.size() > result.holes.size()) {
            result.holes = std::move(theirs);
            result.secondsToBest = budget.elapsed();
        }
        report();
    }
    return result;
}

} // namespace cercles::packing
