#pragma once

#include "packing/onemoreattempt.h"
#include "packing/packing.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cercles::packing {

// What a target search is given: the plate in unit circles, the check a layout must pass,
// and its share of the search's threads, evaluations and time.
struct TargetSearchSetup {
    double centreLimit = 0; // the plate's, unit circles of spacing 2
    Acceptance accept;      // a unit layout in units of length, when it passes the check
    double halfPitch = 1;
    std::uint64_t seed = 0;
    unsigned threads = 1;
    // Its own evaluations, under an evaluation budget; none: until the deadline.
    std::optional<std::uint64_t> evaluations;
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* stop = nullptr;
};

// The smallest container for a target count (targetcount.h), sought on threads of its own
// beside the one-more climb: a fitted layout of that many circles within the plate gives them
// all at once, where the climb fits them one by one, and the climb's rounds go on meanwhile
// instead of waiting for the target's longer attempts.
//
// On the clock the two trade layouts: the search starts each round from the climb's best
// when it holds more (offer), and the climb takes up the search's finds (better). Under an
// evaluation budget nothing is traded, so that each, and the better of the two, is the same
// on any thread count.
class TargetSearch {
public:
    // Starts at once from `start` (a valid layout, in units of length).
    TargetSearch(TargetSearchSetup setup, std::vector<Centre> start);
    TargetSearch(const TargetSearch&) = delete;
    TargetSearch& operator=(const TargetSearch&) = delete;
    // Stops the search and waits for it.
    ~TargetSearch();

    // The climb's best so far, taken up on the clock when it holds more than the search's.
    void offer(const std::vector<Centre>& holes);
    // The search's best when it holds more than `count` holes (on the clock only: under an
    // evaluation budget, see finish).
    std::optional<std::vector<Centre>> better(std::size_t count);
    // Waits for the search to end (its budget, the deadline or the stop), calling `tick`
    // twenty times a second meanwhile, and returns its best layout, with the evaluations it
    // spent; rethrows what stopped it otherwise.
    std::vector<Centre> finish(const std::function<void()>& tick, std::uint64_t& evaluationsSpent);

private:
    void run();
    bool timed() const { return !setup_.evaluations.has_value(); }

    TargetSearchSetup setup_;
    std::mutex mutex_;
    std::vector<Centre> best_;    // the search's, guarded by mutex_
    std::vector<Centre> offered_; // the climb's, guarded by mutex_
    std::atomic<bool> ended_{false};    // told to end
    std::atomic<bool> finished_{false}; // ended
    std::uint64_t spent_ = 0;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace cercles::packing
