#include "threadbudget.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <optional>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>

namespace cercles::cli {

namespace {

// What one more thread costs the address space: its stack (8 MiB by default) and the malloc
// arena it would get (64 MiB reserved), with room for the data it works on.
constexpr unsigned long long kSpacePerThread = 256ull << 20;

std::optional<unsigned long long> addressSpaceLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return limit.rlim_cur;
}

unsigned threadsFor(std::optional<unsigned long long> limit)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (!limit)
        return cores;
    return static_cast<unsigned>(
        std::clamp<unsigned long long>(*limit / kSpacePerThread, 1, cores));
}

} // namespace

ThreadBudget::ThreadBudget()
    : threads_(threadsFor(addressSpaceLimit())),
      parallelism_(tbb::global_control::max_allowed_parallelism, threads_)
{
    // Without a limit, malloc keeps its own choice of arenas.
    if (addressSpaceLimit())
        ::mallopt(M_ARENA_MAX, static_cast<int>(threads_));
}

int ThreadBudget::run(const std::function<int()>& body) const
{
    tbb::task_arena arena(static_cast<int>(threads_));
    int status = 1;
    arena.execute([&] { status = body(); });
    return status;
}

} // namespace cercles::cli
