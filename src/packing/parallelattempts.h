#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace cercles::packing {

// Runs attempt(k, abandoned) for every k below `count` on up to `threads` threads of their
// own, each taking the next k, and waits for them on the calling thread, calling `tick`
// there twenty times a second meanwhile. When an attempt or `tick` throws, or a thread cannot
// be started (memory, a process limit), `abandoned` is set so that the attempts still running
// can cut themselves short; every thread started is joined and the first failure rethrown.
void runParallelAttempts(std::size_t count, unsigned threads,
                         const std::function<void(std::size_t k,
                                                  const std::atomic<bool>& abandoned)>& attempt,
                         const std::function<void()>& tick);

// The threads the caller asks for, or every core.
unsigned attemptThreads(unsigned asked);

// The attempts of one round. Under an evaluation budget, `fixed`, so that a seed gives the same
// rounds on any machine. On the clock, the whole number of waves of `threads` nearest to it:
// sixteen attempts on fifteen threads would leave fourteen idle while the last one runs, and
// the round would last twice as long for one attempt more.
std::size_t attemptsPerRound(std::size_t fixed, unsigned threads, bool timed);

} // namespace cercles::packing
