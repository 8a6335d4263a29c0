#include "extended.h"

#include "error.h"
#include "messages.h"

#include <cmath>
#include <string>

namespace cercles::fp {

namespace {

// 2^63: the first value beyond the 64-bit signed range; -2^63 is still inside.
constexpr ext kTwoTo63 = 9223372036854775808.0L;

bool inInt64Range(ext integral) { return integral >= -kTwoTo63 && integral < kTwoTo63; }

} // namespace

void raiseInvalidOperation() { throw Error(std::string(messages::kInvalidOperation)); }
void raiseOverflow() { throw Error(std::string(messages::kOverflow)); }

double store(ext value)
{
    if (std::isnan(value))
        raiseInvalidOperation();
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        raiseOverflow();
    return stored;
}

ext divide(ext numerator, ext denominator)
{
    if (std::isnan(numerator) || std::isnan(denominator))
        raiseInvalidOperation();
    if (denominator == 0.0L) {
        if (numerator == 0.0L)
            raiseInvalidOperation();
        throw Error(std::string(messages::kDivisionByZero));
    }
    if (std::isinf(numerator) && std::isinf(denominator))
        raiseInvalidOperation();
    return numerator / denominator;
}

std::int64_t round64(ext value)
{
    // With a 64-bit significand every value from 2^62 up is a whole or half number; 2^63 - 0.5
    // is the first that rounds (to even) out of range. NaN fails both comparisons.
    if (!(value >= -kTwoTo63 && value < kTwoTo63 - 0.5L))
        raiseInvalidOperation();
    // llrintl follows the default rounding mode, to nearest with ties to even, in one x87
    // instruction; nearbyintl would save and restore the whole floating-point environment.
    return std::llrint(value);
}

bool truncFits64(ext value)
{
    const ext truncated = std::trunc(value);
    return !std::isnan(truncated) && inInt64Range(truncated);
}

std::int64_t trunc64(ext value)
{
    if (!truncFits64(value))
        raiseInvalidOperation();
    return static_cast<std::int64_t>(std::trunc(value));
}

std::int32_t narrow32(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw Error(std::string(messages::kIntegerOutOfRange));
    return static_cast<std::int32_t>(value);
}

} // namespace cercles::fp
