/*
 * Counts the calls that a layout run makes to its three sinks in one shared counter, and throws
 * Interrupted on a call numbered 4096, 8192 and so on once the stop is set or the deadline has
 * come.
 */
#include "interruptiblesinks.h"

namespace cercles {

InterruptibleSinks::InterruptibleSinks(const std::atomic<bool>* stop,
                                       std::optional<Clock::time_point> deadline)
    : stop_(stop), deadline_(deadline)
{
}

void InterruptibleSinks::call()
{
    if (++calls_ % kCallsPerLook != 0)
        return;
    if ((stop_ && stop_->load(std::memory_order_relaxed)) || (deadline_ && Clock::now() >= *deadline_))
        throw Interrupted{};
}

} // namespace cercles
