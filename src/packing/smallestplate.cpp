#include "packing/smallestplate.h"

#include "engine/error.h"
#include "packing/contactpolish.h"
#include "packing/packingmessages.h"
#include "packing/parallelattempts.h"
#include "packing/platescale.h"
#include "packing/randomstream.h"
#include "packing/shrinkattempt.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace cercles::packing {

namespace {

using Clock = std::chrono::steady_clock;

// Attempts per round under an evaluation budget whatever the thread count, so that a seed gives
// the same rounds on any machine; on the clock, whole waves of the threads.
constexpr std::size_t kAttemptsPerRound = 16;
constexpr std::size_t kFreshStartsUpTo = 120;
// Where the contacts are solved exactly at the end of every attempt (kContactPolishUpTo), an
// attempt need not settle for long: shorter ones give more starts and basins in the same time.
constexpr std::uint64_t kPolishedAttemptBudget = 200'000;
// From fifty holes the smallest plate's starts and hops are crushed as they are beyond a hundred
// and twenty: of 50 to 100 holes at 10 s, 11 ended beyond a millionth of the record instead of
// 15 to 16, and only one beyond 1e-4 instead of 11 to 12 (56, 64, 79, 81, 99 and 100, found in
// none of six runs before but one for 64, were found). Fewer holes were within 1e-6 already.
constexpr std::size_t kCrushedFrom = 50;
// Up to where the contacts are solved exactly at the end of every attempt, the last share of
// the budget goes to polished hops from the best (shrinkattempt.h): of 50 to 100 holes at 10 s,
// 5 ended beyond a millionth of the record instead of 11 (58, 75, 83, 89, 93 and 95 came to
// it), and 44 within 1e-9 instead of 34. Since the hops shake harder too, up to a hundred
// holes a larger share: with 35 % instead of 15 %, 3 beyond a millionth (73 and 80 came to the
// record) and 46 within 1e-9. With half, 93 and 99 ended 6.0e-4 and 1.8e-4 over the record,
// where at 15 % and 35 % the polished hops had reached it. From 101 to 120 holes the larger
// share lost what the hopping finds (116 at 9.5e-5 to 1.5e-4 instead of 4.4e-5, three runs each).
constexpr double kPolishedHopsShare = 0.15;
constexpr double kLongerPolishedHopsShare = 0.35;
constexpr std::size_t kLongerPolishedHopsUpTo = 100;

// The layout in units of length, rounded as exported, sorted outward, and the diameter it
// needs: the plate D - 2M on which it passes the check, rounded up to `decimals`.
struct PlacedPlate {
    std::vector<Centre> holes;
    double needed = 0;
    double rounded = 0;
};

double roundedUp(double value, int decimals)
{
    const double unit = std::pow(10.0, -decimals);
    // The check allows kTolerance: a need within it of a round figure is that figure.
    double candidate = std::ceil((value - kTolerance) / unit) * unit;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, candidate);
    return std::strtod(text, nullptr);
}

std::optional<PlacedPlate> placed(const SmallestPlateRequest& request, const FittedLayout& layout,
                                  double halfPitch)
{
    std::vector<Centre> holes;
    holes.reserve(layout.xy.size() / 2);
    for (std::size_t k = 0; k + 1 < layout.xy.size(); k += 2)
        holes.push_back({layout.xy[k] * halfPitch, layout.xy[k + 1] * halfPitch});
    std::sort(holes.begin(), holes.end(), [](const Centre& a, const Centre& b) {
        const double ra = a.x * a.x + a.y * a.y;
        const double rb = b.x * b.x + b.y * b.y;
        return ra != rb ? ra < rb : std::atan2(a.y, a.x) < std::atan2(b.y, b.x);
    });
    holes = roundedForExport(holes);
    double farthest = 0;
    for (const Centre& hole : holes)
        farthest = std::max(farthest, std::hypot(hole.x, hole.y));
    PlacedPlate plate;
    plate.needed = std::max(2 * farthest + request.holeDiameter,
                            2 * halfPitch * (layout.centreLimit + 1) - request.gap) +
                   2 * request.margin;
    plate.rounded = roundedUp(plate.needed, request.decimals);
    // A last digit more whenever the rounded figure (less the margin, as the check sees it)
    // does not hold the layout.
    const double unit = std::pow(10.0, -request.decimals);
    for (int more = 0; more < 4; ++more) {
        const Plate inside{plate.rounded - 2 * request.margin, request.holeDiameter, request.gap};
        if (isValidLayout(inside, holes)) {
            plate.holes = std::move(holes);
            return plate;
        }
        plate.rounded = roundedUp(plate.rounded + unit + kTolerance, request.decimals);
    }
    return std::nullopt;
}

struct Attempt {
    FittedLayout layout;
    std::uint64_t evaluations = 0;
};

// Runs the round's attempts on the threads, calling `tick` twenty times a second meanwhile:
// basin hopping, or polished hops from the best when `polishedHopping`.
std::vector<Attempt> runRound(const std::vector<ShrinkPlan>& plans, std::size_t count,
                              const SearchLimits& limits, std::uint64_t round, bool polishedHopping,
                              const std::function<bool()>& interrupted,
                              const std::function<void()>& tick)
{
    std::vector<Attempt> results(plans.size());
    runParallelAttempts(
        plans.size(), attemptThreads(limits.threads),
        [&](std::size_t k, const std::atomic<bool>& abandoned) {
            auto cutShort = [&] { return abandoned.load() || interrupted(); };
            const ShrinkPlan& plan = plans[k];
            const RandomStream random(limits.seed, round, k);
            results[k].layout =
                polishedHopping
                    ? polishedHops({plan.best, plan.bestLimit}, count, plan.evaluations, random, cutShort,
                                   results[k].evaluations)
                    : shrinkFurther(plan, count, random, cutShort, results[k].evaluations);
        },
        tick);
    return results;
}

void checkRequest(const SmallestPlateRequest& request)
{
    if (request.holes < 1 || request.holes > kMaxSmallestPlateHoles)
        throw Error(std::string(messages::kSmallestPlateCountOutOfRange));
    if (!std::isfinite(request.margin))
        throw Error(std::string(messages::kSearchLengthsNotFinite));
    if (request.margin < 0)
        throw Error(std::string(messages::kSmallestPlateMarginNegative));
}

} // namespace

SmallestPlateResult findSmallestPlate(const SmallestPlateRequest& request, const SearchLimits& limits,
                                      const std::function<void(const SmallestPlateProgress&)>& progress,
                                      const std::atomic<bool>* stop)
{
    const Clock::time_point started = Clock::now();
    checkRequest(request);
    const double halfPitch = plateScale({0, request.holeDiameter, request.gap}).halfPitch;
    const std::size_t count = request.holes;

    // The lattice's points nearest the best of three origins are a valid start (the best
    // there is for one, two and seven holes): the search only ever improves on it.
    FittedLayout best = fitted(latticeStart(count, 0), 2);
    for (int variant = 1; variant < 3; ++variant) {
        FittedLayout other = fitted(latticeStart(count, variant), 2);
        if (other.centreLimit < best.centreLimit)
            best = std::move(other);
    }
    SmallestPlateResult result;
    auto adopt = [&](PlacedPlate&& better) {
        result.plateDiameter = better.rounded;
        result.neededDiameter = better.needed;
        result.holes = std::move(better.holes);
        result.secondsToBest = std::chrono::duration<double>(Clock::now() - started).count();
    };
    std::optional<PlacedPlate> start = placed(request, best, halfPitch);
    bool havePlate = start.has_value();
    if (start)
        adopt(std::move(*start));

    const double seconds = limits.seconds > 0 ? std::min(limits.seconds, 3.2e7) : 0.0;
    const Clock::time_point deadline =
        started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::uint64_t spent = 0;
    auto fractionDone = [&] {
        if (limits.evaluations)
            return *limits.evaluations ? std::min(1.0, static_cast<double>(spent) /
                                                           static_cast<double>(*limits.evaluations))
                                       : 1.0;
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        return seconds > 0 ? std::min(1.0, elapsed / seconds) : 1.0;
    };
    auto report = [&] {
        if (progress)
            progress({result.plateDiameter, fractionDone(), result.secondsToBest});
    };
    auto stopped = [&] { return stop && stop->load(); };
    auto over = [&] {
        if (stopped())
            return true;
        if (limits.evaluations)
            return spent >= *limits.evaluations;
        return Clock::now() >= deadline;
    };
    auto interrupted = [&] { return stopped() || (!limits.evaluations && Clock::now() >= deadline); };

    report();
    // One and two holes have their answer in the lattice's nearest points.
    if (count <= 2)
        return result;
    const std::size_t roundSize =
        attemptsPerRound(kAttemptsPerRound, attemptThreads(limits.threads), !limits.evaluations);
    const double polishedShare =
        count <= kLongerPolishedHopsUpTo ? kLongerPolishedHopsShare : kPolishedHopsShare;
    for (std::uint64_t round = 0; !over(); ++round) {
        const bool polishedHopping =
            count <= kContactPolishUpTo && round > 0 && fractionDone() >= 1 - polishedShare;
        std::uint64_t budget = shrinkAttemptBudget(count);
        if (count <= kContactPolishUpTo)
            budget = std::min(budget, kPolishedAttemptBudget);
        if (limits.evaluations) {
            const std::uint64_t left = *limits.evaluations - spent;
            budget = std::min(budget, left / roundSize + (left % roundSize != 0));
        }
        std::vector<ShrinkPlan> plans(roundSize);
        for (std::size_t k = 0; k < plans.size(); ++k) {
            plans[k].best = best.xy;
            plans[k].bestLimit = best.centreLimit;
            plans[k].evaluations = budget;
            // The first round starts afresh: lattices and, up to about a hundred circles, whose
            // best packings are far from any lattice, random layouts.
            if (round == 0)
                plans[k].start =
                    k % 2 == 0 || count > kFreshStartsUpTo ? ShrinkStart::Lattice : ShrinkStart::Scattered;
            // Up to about a hundred circles, one attempt in four starts afresh in every round:
            // the best packings there lie in basins far apart.
            else if (count <= kFreshStartsUpTo && k % 4 == 3)
                plans[k].start = ShrinkStart::Scattered;
            // Beyond 400, where hops from the best seldom win a round, one attempt in three of
            // every round starts afresh from rings on a lattice core (ringsOnCore): of 450 to
            // 2,000 holes in steps of 50 at 10 s, 10 ended beyond 1e-4 of the record instead of
            // 14, and 21 of 31 below it from 500 on instead of 17 (750 at -2.0e-4 instead of
            // +9.3e-4, 1,950 at -3.0e-5 instead of +7.7e-4). Up to 400 the hops they would
            // replace did better.
            if (count > kAttemptsPolishedUpTo && k % 3 == 2)
                plans[k].start = ShrinkStart::RingsOnCore;
            crushWhenLarge(plans[k], count, kCrushedFrom - 1);
        }
        const std::vector<Attempt> attempts =
            runRound(plans, count, limits, round, polishedHopping, interrupted, report);
        // The smallest container wins, the lowest-numbered attempt among equals.
        const Attempt* winner = nullptr;
        const std::uint64_t before = spent;
        for (const Attempt& attempt : attempts) {
            spent += attempt.evaluations;
            if (attempt.layout.centreLimit < best.centreLimit &&
                (!winner || attempt.layout.centreLimit < winner->layout.centreLimit))
                winner = &attempt;
        }
        if (winner) {
            // Where the attempts are not polished, the round's best is, as far as time allows.
            const FittedLayout layout = count > kAttemptsPolishedUpTo
                                            ? polishedContacts(winner->layout, 2, interrupted)
                                            : winner->layout;
            if (std::optional<PlacedPlate> better = placed(request, layout, halfPitch)) {
                if (!havePlate || better->needed < result.neededDiameter) {
                    best = layout;
                    adopt(std::move(*better));
                    havePlate = true;
                }
            }
        }
        report();
        // A round that could not evaluate anything (stopped, out of time) is the last.
        if (spent == before)
            break;
    }
    return result;
}

} // namespace cercles::packing
