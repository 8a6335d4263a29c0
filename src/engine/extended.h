#pragma once

#include <cstdint>
#include <limits>

// The layouts evaluate every expression and comparison with a 64-bit significand and round a
// quantity to double each time it is stored. On x86-64, long double is the x87 80-bit format
// with exactly that significand. Floating-point faults are detected by explicit checks at the
// step where they arise, never through the floating-point environment, whose flags the
// compiler is free to move operations around.
namespace cercles::fp {

using ext = long double;
static_assert(std::numeric_limits<ext>::digits == 64, "the layouts need a 64-bit significand");

// π with a 64-bit significand, and the degree-to-radian factor π/180 at the same precision.
inline constexpr ext kPi = 3.14159265358979323846264338327950288L;
inline constexpr ext kDegreesToRadians = kPi / 180.0L;

inline ext widen(double v) { return static_cast<ext>(v); }

// Rounds to double, as a store does; a value beyond double range overflows.
double store(ext value);

// A non-zero value divided by zero, zero by zero, or otherwise an invalid operation.
ext divide(ext numerator, ext denominator);

// Round (to nearest, halfway to even) and Trunc (toward zero) into 64 bits; a result outside
// the 64-bit signed range is an invalid operation.
std::int64_t round64(ext value);
std::int64_t trunc64(ext value);

// Whether Trunc would fit in 64 bits, without raising.
bool truncFits64(ext value);

// Narrows to the 32-bit integers the layouts keep; a value that does not fit is refused
// with the layouts' own message instead of wrapping.
std::int32_t narrow32(std::int64_t value);

[[noreturn]] void raiseInvalidOperation();
[[noreturn]] void raiseOverflow();

} // namespace cercles::fp
