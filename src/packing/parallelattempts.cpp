/*
 * Workers draw attempt numbers from one shared counter while the calling thread waits for them,
 * ticking between waits. A mutex guards the count of running workers and the first failure; the
 * abandoned flag is atomic, so attempts read it without the lock. This state lives on the caller's
 * stack, so every worker is joined before a return or rethrow.
 */
#include "packing/parallelattempts.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cercles::packing {

unsigned attemptThreads(unsigned asked)
{
    return asked ? asked : std::max(1u, std::thread::hardware_concurrency());
}

std::size_t attemptsPerRound(std::size_t fixed, unsigned threads, bool timed)
{
    if (!timed || threads == 0)
        return fixed;
    // Adding half of threads rounds to the nearest wave: 16 attempts on 6 threads give (16 + 3) /
    // 6 = 3 waves, so 18.
    const std::size_t waves = std::max<std::size_t>(1, (fixed + threads / 2) / threads);
    return waves * threads;
}

void runParallelAttempts(std::size_t count, unsigned threads,
                         const std::function<void(std::size_t k,
                                                  const std::atomic<bool>& abandoned)>& attempt,
                         const std::function<void()>& tick)
{
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    const std::size_t workerCount = std::min<std::size_t>(threads, count);
    std::size_t running = workerCount;
    std::exception_ptr failure;
    std::atomic<bool> abandoned{false};
    // Call with the mutex held. Only the first failure is kept.
    const auto fail = [&](std::exception_ptr error) {
        abandoned = true;
        if (!failure)
            failure = error;
    };

    auto work = [&] {
        try {
            // Numbers are still handed out after another worker fails, so attempt itself must
            // return early once abandoned is set.
            for (std::size_t k = next++; k < count; k = next++)
                attempt(k, abandoned);
        } catch (...) {
            const std::lock_guard lock(mutex);
            fail(std::current_exception());
        }
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };

    std::vector<std::thread> workers;
    workers.reserve(workerCount);
    for (std::size_t t = 0; t < workerCount; ++t) {
        try {
            workers.emplace_back(work);
        } catch (...) {
            // No thread to be had: those started are told to stop and joined, and the
            // failure goes to the caller.
            const std::lock_guard lock(mutex);
            // Workers from t on will never decrement the count; without this the wait below would
            // not end.
            running -= workerCount - t;
            fail(std::current_exception());
            break;
        }
    }
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(50),
                                  [&] { return running == 0; })) {
            lock.unlock();
            try {
                tick();
            } catch (...) {
                // The wait needs the lock held again, and goes on until the workers finish.
                lock.lock();
                fail(std::current_exception());
                continue;
            }
            lock.lock();
        }
    }
    for (std::thread& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace cercles::packing
