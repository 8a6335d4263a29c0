#pragma once

#include <tbb/global_control.h>

namespace cercles::cli {

// The threads a run may use, and their hold on malloc and oneTBB for the life of the object:
// every core, or fewer under an address-space limit (ulimit -v), where each thread's stack
// and malloc arena would use up the space long before the run's data does, and a thread that
// cannot start ends the process inside the thread library.
class ThreadBudget {
public:
    ThreadBudget();

    unsigned threads() const { return threads_; }

private:
    unsigned threads_;
    tbb::global_control parallelism_;
};

} // namespace cercles::cli
