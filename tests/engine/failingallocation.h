#pragma once

// Global operator new for the test binary that links failingallocation.cpp: allocations go
// on as usual until a test arms a countdown, after which the allocation it names throws
// std::bad_alloc once.
namespace cercles::testing {

// The `allocationsLeft`-th allocation from now (0: the next one) fails; the ones before it
// succeed.
void failAllocationAfter(int allocationsLeft);
// Forgets an armed failure that did not happen.
void disarmAllocationFailure();

} // namespace cercles::testing
