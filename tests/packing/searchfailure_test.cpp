#include "packing/packing.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

using namespace cercles::packing;

// The address space in use, from /proc/self/statm (in pages).
std::size_t addressSpaceInUse()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * 4096;
}

// Under an address-space limit that leaves room for one thread's stack but not for more, the
// search cannot start all its workers: that failure reaches the caller as an exception
// (caught here: exit 3), never std::terminate (an abort).
TEST(SearchUnderAMemoryLimit, ThrowsInsteadOfTerminating)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory does not live under an address-space limit";
#endif
    SearchLimits limits;
    limits.seconds = 600;
    limits.evaluations = 200000;
    limits.threads = 8;
    auto searchUnderTheLimit = [&] {
        const Plate plate{48, 5, 1};
        // The starts first, while memory is plentiful, so that only the workers meet it.
        const std::vector<std::vector<Centre>> starts{bestLattice(plate)};
        const rlim_t limit = addressSpaceInUse() + (12u << 20);
        const rlimit address{limit, limit};
        setrlimit(RLIMIT_AS, &address);
        try {
            findMostHoles(plate, limits, starts);
        } catch (const std::exception&) {
            std::_Exit(3);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(searchUnderTheLimit(), ::testing::ExitedWithCode(3), "");
}

} // namespace
