/*
 * Keeps a process-wide table of temporary file paths, which a signal handler unlinks before the
 * signal ends the process. A registration claims a free slot, copies its path in and only then
 * marks it registered, so the handler, which reads no other state, cannot meet a half-copied path.
 */
#include "temporarycleanup.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace cercles {

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// A fixed table, so that the handler reads it without allocating or locking.
struct Slot {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 registered
    char path[PATH_MAX];
};
constexpr int kSlots = 64;
Slot slots[kSlots];

extern "C" void removeTemporariesAndDie(int signalNumber)
{
    for (Slot& slot : slots) {
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    }
    // This signal stays blocked while its handler runs, so the one raised below waits and takes
    // the default action when the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
}

void installHandlers()
{
    for (const int signalNumber : kSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0)
            continue;
        // A handler the program set, or an ignored signal, is left as it is.
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler {};
        handler.sa_handler = removeTemporariesAndDie;
        sigemptyset(&handler.sa_mask);
        // The other signals wait while one is handled, so that a second cannot interrupt the
        // removals.
        for (const int other : kSignals)
            sigaddset(&handler.sa_mask, other);
        handler.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &handler, nullptr);
    }
}

sigset_t cleanupSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : kSignals)
        sigaddset(&set, signalNumber);
    return set;
}

} // namespace

TemporaryCleanup::TemporaryCleanup(const std::string& path)
{
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    // The slot must also hold the terminating null, so the longest path accepted has PATH_MAX - 1
    // bytes. When none is claimed, slot_ stays -1 and the destructor frees nothing.
    if (path.size() >= PATH_MAX)
        return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        // The exchange succeeds for one thread only, so two registrations cannot fill the same
        // slot.
        if (slots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].state.store(2);
            slot_ = i;
            return;
        }
    }
}

TemporaryCleanup::~TemporaryCleanup()
{
    if (slot_ >= 0)
        slots[slot_].state.store(0);
}

// The thread's earlier mask is saved and later restored whole, so a signal that was already
// blocked, by an outer instance for example, stays blocked afterwards.
CleanupSignalsBlocked::CleanupSignalsBlocked()
{
    const sigset_t blocked = cleanupSignals();
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked()
{
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace cercles
