/*
 * Replaces the global allocation functions with malloc and free plus a shared countdown, so that a
 * test can make one chosen allocation throw.
 */
#include "failingallocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Negative: disarmed.
std::atomic<int> countdown{-1};

void* allocate(std::size_t size)
{
    // A failed exchange reloads left, so concurrent allocations each take a different count. Armed
    // with 2, two calls succeed, and the third takes 0, leaves -1 and throws once.
    int left = countdown.load();
    while (left >= 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0)
        throw std::bad_alloc();
    // malloc(0) may return null, but operator new must not.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

namespace cercles::testing {

void failAllocationAfter(int allocationsLeft)
{
    countdown = allocationsLeft;
}

void disarmAllocationFailure()
{
    countdown = -1;
}

} // namespace cercles::testing

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
