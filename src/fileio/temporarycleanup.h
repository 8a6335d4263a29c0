#pragma once

#include <string>

#include <signal.h>

namespace cercles {

// Named temporary files that SIGINT, SIGTERM or SIGHUP must not leave behind: the first
// registration installs handlers (only for signals still at their default action) that
// remove every registered file and then end the process by the same signal, as it would
// have ended without them.
class TemporaryCleanup {
public:
    // Registers the file; a file that does not fit the fixed table is simply not cleaned.
    explicit TemporaryCleanup(const std::string& path);
    TemporaryCleanup(const TemporaryCleanup&) = delete;
    TemporaryCleanup& operator=(const TemporaryCleanup&) = delete;
    // Forgets the file (it has been renamed or removed).
    ~TemporaryCleanup();

private:
    int slot_ = -1;
};

// Blocks SIGINT, SIGTERM and SIGHUP for its lifetime, so that a file created under it is
// registered before a handler can run.
class CleanupSignalsBlocked {
public:
    CleanupSignalsBlocked();
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;
    ~CleanupSignalsBlocked();

private:
    sigset_t previous_;
};

} // namespace cercles
