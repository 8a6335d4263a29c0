#include "packing/packing.h"

#include "packing/gapfinder.h"
#include "packing/onemoreattempt.h"
#include "packing/platescale.h"
#include "packing/randomstream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <limits>
#include <mutex>
#include <thread>

namespace cercles::packing {

namespace {

using Clock = std::chrono::steady_clock;

// Attempts per round, whatever the number of threads, so that a seed and an evaluation
// budget give the same rounds on any machine.
constexpr std::size_t kTasksPerRound = 16;
// How far (in units of length) the repair aims past the limits: a quarter of the check's
// tolerance, so that layouts jammed against each other still pass once rounded.
constexpr double kMargin = kTolerance / 4;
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

void sortOutward(std::vector<Centre>& holes)
{
    std::sort(holes.begin(), holes.end(), [](const Centre& a, const Centre& b) {
        const double ra = a.x * a.x + a.y * a.y;
        const double rb = b.x * b.x + b.y * b.y;
        if (ra != rb)
            return ra < rb;
        return std::atan2(a.y, a.x) < std::atan2(b.y, b.x);
    });
}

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
};

class RoundRunner {
public:
    RoundRunner(const Plate& plate, const SearchLimits& limits, double halfPitch,
                const std::atomic<bool>* stop, Clock::time_point deadline)
        : plate_(plate), limits_(limits), halfPitch_(halfPitch), stop_(stop),
          deadline_(deadline),
          threads_(limits.threads ? limits.threads
                                  : std::max(1u, std::thread::hardware_concurrency()))
    {
    }

    // Runs the round's attempts on the threads and waits for them, calling `tick` twenty
    // times a second meanwhile, so that with the work between rounds the caller still hears
    // at least every tenth of a second. Attempt k after a found layout at j < k is cut short; in a
    // timed search, every other attempt is.
    std::vector<TaskResult> run(const std::vector<AttemptPlan>& plans, std::uint64_t round,
                                const std::function<void()>& tick)
    {
        std::vector<TaskResult> results(plans.size());
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> firstFound{std::numeric_limits<std::size_t>::max()};
        std::mutex mutex;
        std::condition_variable finished;
        const std::size_t workerCount = std::min<std::size_t>(threads_, plans.size());
        std::size_t running = workerCount;
        std::exception_ptr failure;
        // Set when `tick` throws: the workers must still be joined before it goes on.
        std::atomic<bool> abandoned{false};
        const bool timed = !limits_.evaluations.has_value();

        auto work = [&] {
            try {
                for (std::size_t k = next++; k < plans.size(); k = next++) {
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
                        continue;
                    const AttemptOutcome outcome =
                        tryOneMore(plans[k], RandomStream(limits_.seed, round, k), cutShort,
                                   [&](const std::vector<double>& unit) {
                                       return verified(plate_, unit, halfPitch_);
                                   });
                    results[k].evaluations = outcome.evaluations;
                    results[k].holes = outcome.layout;
                    if (results[k].holes) {
                        std::size_t found = firstFound.load();
                        while (k < found && !firstFound.compare_exchange_weak(found, k)) {
                        }
                    }
                }
            } catch (...) {
                const std::lock_guard lock(mutex);
                failure = std::current_exception();
                abandoned = true;
            }
            const std::lock_guard lock(mutex);
            --running;
            finished.notify_all();
        };

        std::vector<std::thread> workers;
        for (std::size_t t = 0; t < workerCount; ++t)
            workers.emplace_back(work);
        {
            std::unique_lock lock(mutex);
            while (!finished.wait_for(lock, std::chrono::milliseconds(50),
                                      [&] { return running == 0; })) {
                lock.unlock();
                try {
                    tick();
                } catch (...) {
                    abandoned = true;
                    lock.lock();
                    if (!failure)
                        failure = std::current_exception();
                    continue;
                }
                lock.lock();
            }
        }
        for (std::thread& worker : workers)
            worker.join();
        if (failure)
            std::rethrow_exception(failure);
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

} // namespace

SearchResult findMostHoles(const Plate& plate, const SearchLimits& limits,
                           const std::vector<std::vector<Centre>>& starts,
                           const std::function<void(const SearchProgress&)>& progress,
                           const std::atomic<bool>* stop)
{
    const Clock::time_point started = Clock::now();
    const PlateScale scale = plateScale(plate);

    SearchResult result;
    std::vector<Centre> lattice = roundedForExport(bestLattice(plate));
    result.latticeCount = lattice.size();
    // The lattice passes the check by construction; the search starts from nothing rather
    // than from a layout that would not.
    if (isValidLayout(plate, lattice))
        result.holes = std::move(lattice);
    for (const std::vector<Centre>& start : starts) {
        if (start.size() <= result.holes.size() || !isValidLayout(plate, start))
            continue;
        std::vector<Centre> rounded = roundedForExport(start);
        if (isValidLayout(plate, rounded)) {
            sortOutward(rounded);
            result.holes = std::move(rounded);
        }
    }
    result.latticeOnly = scale.ratio > kMaxSearchRatio;

    // Up to a year: beyond it the clock's arithmetic would overflow.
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
            progress({result.holes.size(), fractionDone(), result.secondsToBest});
    };
    auto over = [&] {
        if (stop && stop->load())
            return true;
        if (limits.evaluations)
            return spent >= *limits.evaluations;
        return Clock::now() >= deadline;
    };

    // Two centres need a ratio of 2 at least; beyond kMaxSearchRatio the lattice it is.
    if (result.latticeOnly || scale.ratio < 2) {
        report();
        return result;
    }

    RoundRunner runner(plate, limits, scale.halfPitch, stop, deadline);
    std::uint64_t taskBudget = kFirstTaskBudget;
    report();
    for (std::uint64_t round = 0; !over(); ++round) {
        std::vector<double> base;
        base.reserve(2 * result.holes.size());
        for (const Centre& hole : result.holes) {
            base.push_back(hole.x / scale.halfPitch);
            base.push_back(hole.y / scale.halfPitch);
        }
        const std::vector<Gap> gaps = widestGaps(base, scale.centreLimit, kTasksPerRound);
        std::uint64_t budget = taskBudget;
        if (limits.evaluations) {
            // What is left, shared out and rounded up, without wrapping near the type's end.
            const std::uint64_t left = *limits.evaluations > spent ? *limits.evaluations - spent : 0;
            budget = std::min(budget, left / kTasksPerRound + (left % kTasksPerRound != 0));
        }

        std::vector<AttemptPlan> plans(kTasksPerRound);
        for (std::size_t k = 0; k < plans.size(); ++k) {
            plans[k].base = base;
            plans[k].centreLimit = scale.centreLimit;
            plans[k].margin = kMargin / scale.halfPitch;
            plans[k].evaluations = budget;
            if (result.holes.size() >= kLocalRepairFrom)
                plans[k].freeRadius = kFreeRadii[k % std::size(kFreeRadii)];
            if (result.holes.size() >= kLocalRepairOnlyFrom && plans[k].freeRadius == 0)
                plans[k].freeRadius = kFreeRadii[std::size(kFreeRadii) - 1];
            const bool fewHoles = result.holes.size() < kRandomStartsUpTo;
            const bool randomStart = fewHoles && k % 2 == 1;
            if (fewHoles && k % 4 != 0)
                plans[k].evaluations = std::min(budget, kFreshLayoutBudget);
            if (fewHoles && k % 4 == 2)
                plans[k].scatter = kScatter;
            if (!randomStart && !gaps.empty())
                plans[k].insertAt = gaps[(fewHoles ? k / 2 : k) % gaps.size()];
        }

        const std::vector<TaskResult> outcomes = runner.run(plans, round, report);
        std::optional<std::uint64_t> foundWith;
        for (const TaskResult& outcome : outcomes) {
            spent += outcome.evaluations;
            if (outcome.holes) {
                result.holes = *outcome.holes;
                result.secondsToBest =
                    std::chrono::duration<double>(Clock::now() - started).count();
                foundWith = outcome.evaluations;
                break;
            }
        }
        // The next hole is rarely easier to fit than the last one was.
        taskBudget = foundWith ? std::clamp(*foundWith, kFirstTaskBudget, kLastTaskBudget)
                               : std::min(taskBudget * 2, kLastTaskBudget);
        report();
    }
    return result;
}

} // namespace cercles::packing
