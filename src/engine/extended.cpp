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
    // rintl and llrintl follow the default rounding mode, to nearest with ties to even, as
    // nearbyintl does, but neither saves and restores the floating-point environment nor
    // switches the x87 control word to truncation, which together cost more than the rest
    // of a layout. The value is integral by then, so the conversion is exact.
    const ext rounded = std::rint(value);
    if (std::isnan(rounded) || !inInt64Range(rounded))
        raiseInvalidOperation();
    return std::llrint(rounded);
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
