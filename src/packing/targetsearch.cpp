#include "packing/targetsearch.h"

#include "packing/parallelattempts.h"
#include "packing/platescale.h"
#include "packing/randomstream.h"
#include "packing/shrinkinsert.h"
#include "packing/targetcount.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cercles::packing {

namespace {

using Clock = std::chrono::steady_clock;

// Attempts per round under an evaluation budget, whatever the threads.
constexpr std::size_t kTasksPerRound = 8;
// Its own random streams, apart from the climb's under the same seed.
constexpr std::uint64_t kStreamSalt = 0x7461726765747321ULL;

} // namespace

TargetSearch::TargetSearch(TargetSearchSetup setup, std::vector<Centre> start)
    : setup_(std::move(setup)), best_(std::move(start))
{
    thread_ = std::thread([this] { run(); });
}

TargetSearch::~TargetSearch()
{
    ended_ = true;
    if (thread_.joinable())
        thread_.join();
}

void TargetSearch::offer(const std::vector<Centre>& holes)
{
    if (!timed())
        return;
    const std::lock_guard lock(mutex_);
    if (holes.size() > offered_.size())
        offered_ = holes;
}

std::optional<std::vector<Centre>> TargetSearch::better(std::size_t count)
{
    if (!timed())
        return std::nullopt;
    const std::lock_guard lock(mutex_);
    if (best_.size() > count)
        return best_;
    return std::nullopt;
}

std::vector<Centre> TargetSearch::finish(const std::function<void()>& tick,
                                         std::uint64_t& evaluationsSpent)
{
    while (!finished_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tick();
    }
    if (thread_.joinable())
        thread_.join();
    if (failure_)
        std::rethrow_exception(failure_);
    evaluationsSpent = spent_;
    const std::lock_guard lock(mutex_);
    return best_;
}

void TargetSearch::run()
{
    try {
        TargetCount target(setup_.centreLimit);
        std::vector<Centre> best;
        {
            const std::lock_guard lock(mutex_);
            best = best_;
        }
        const std::size_t roundSize = attemptsPerRound(kTasksPerRound, setup_.threads, timed());
        auto stopped = [&] { return ended_.load() || (setup_.stop && setup_.stop->load()); };
        auto over = [&] {
            if (stopped())
                return true;
            return timed() ? Clock::now() >= setup_.deadline : spent_ >= *setup_.evaluations;
        };
        for (std::uint64_t round = 0; !over(); ++round) {
            if (timed()) {
                const std::lock_guard lock(mutex_);
                if (offered_.size() > best.size())
                    best = offered_;
            }
            const std::size_t sought = target.count(best.size());
            const std::optional<FittedLayout> closest = target.closest(best.size());
            // As many evaluations per attempt as the smallest plate's search gives its own.
            std::uint64_t budget = shrinkAttemptBudget(sought);
            if (!timed()) {
                const std::uint64_t left = *setup_.evaluations - spent_;
                budget = std::min(budget, left / roundSize + (left % roundSize != 0));
            }
            const std::vector<double> base = unitLayout(best, setup_.halfPitch);
            // From the smallest container met for the count when there is one; otherwise the
            // first from the best layout with the circles wanted in its widest gaps, the others
            // from crushed lattices, which land in better basins (on 150 / 8 / 1 the smallest
            // container met for 236 circles came to 4.8e-4 over the plate with half the
            // attempts from the gaps, to 7e-5 with one).
            std::vector<InsertPlan> plans(roundSize);
            for (std::size_t k = 0; k < roundSize; ++k) {
                plans[k].count = sought;
                plans[k].centreLimit = setup_.centreLimit;
                plans[k].evaluations = budget;
                if (closest) {
                    plans[k].layout = closest->xy;
                    plans[k].fittedLimit = closest->centreLimit;
                } else if (k == 0) {
                    plans[k].layout = withCirclesInGaps(base, setup_.centreLimit, sought - best.size());
                }
            }
            std::vector<InsertOutcome> outcomes(roundSize);
            // The round's first fit ends it: on the clock every other attempt is cut short;
            // under a budget those after it, so that what it counts is the same on any threads.
            std::atomic<std::size_t> firstFit{std::numeric_limits<std::size_t>::max()};
            runParallelAttempts(
                roundSize, setup_.threads,
                [&](std::size_t k, const std::atomic<bool>& abandoned) {
                    // Not cut short when the climb overtakes it: the container it meets for
                    // the count still tells how many more the plate may hold.
                    auto cutShort = [&, k] {
                        const std::size_t fit = firstFit.load();
                        if (timed() ? fit != std::numeric_limits<std::size_t>::max() : fit < k)
                            return true;
                        if (abandoned.load() || stopped())
                            return true;
                        return timed() && Clock::now() >= setup_.deadline;
                    };
                    if (cutShort())
                        return;
                    outcomes[k] = shrinkToFit(plans[k], RandomStream(setup_.seed ^ kStreamSalt, round, k),
                                              cutShort, setup_.accept);
                    if (outcomes[k].layout) {
                        std::size_t fit = firstFit.load();
                        while (k < fit && !firstFit.compare_exchange_weak(fit, k)) {
                        }
                    }
                },
                [] {});
            // The first layout that passed the check wins, the attempts after it uncounted;
            // otherwise the smallest container met, to carry on from.
            const InsertOutcome* chosen = nullptr;
            const std::uint64_t before = spent_;
            for (const InsertOutcome& outcome : outcomes) {
                spent_ += outcome.evaluations;
                if (outcome.layout) {
                    chosen = &outcome;
                    break;
                }
                if (!chosen || outcome.closest.centreLimit < chosen->closest.centreLimit)
                    chosen = &outcome;
            }
            const bool reached = chosen && chosen->layout && chosen->layout->size() > best.size();
            if (reached) {
                best = *chosen->layout;
                const std::lock_guard lock(mutex_);
                best_ = best;
            }
            std::optional<FittedLayout> met;
            if (chosen && std::isfinite(chosen->closest.centreLimit))
                met = chosen->closest;
            target.update(sought, best.size(), met, reached);
            if (spent_ == before)
                break;
        }
    } catch (...) {
        failure_ = std::current_exception();
    }
    finished_ = true;
}

} // namespace cercles::packing
