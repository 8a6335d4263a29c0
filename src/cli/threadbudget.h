#pragma once

#include <tbb/global_control.h>

#include <functional>

namespace cercles::cli {

// The threads a run may use, and their hold on malloc and oneTBB for the life of the object:
// every core, or fewer under an address-space limit (ulimit -v), where each thread's stack
// and malloc arena would use up the space long before the run's data does, and a thread that
// cannot start ends the process inside the thread library.
class ThreadBudget {
public:
    ThreadBudget();

    unsigned threads() const { return threads_; }
    // Runs `body` with every parallel step within the budget (the layouts, the report's
    // pages): on the calling thread alone when the budget is one, no worker ever started.
    int run(const std::function<int()>& body) const;

private:
    unsigned threads_;
    tbb::global_control parallelism_;
};

} // namespace cercles::cli
