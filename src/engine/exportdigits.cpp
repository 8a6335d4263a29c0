/*
 * Formats a length with a fixed number of decimals, and reads those digits back to give the value
 * an export really carries.
 */
#include "exportdigits.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace cercles {

std::optional<ExportDigits> exportDigits(double value)
{
    // One object made in place and returned as it is, without copying its buffer.
    std::optional<ExportDigits> digits;
    if (!std::isfinite(value))
        return digits;
    // The largest finite double has 309 integer digits, so sign, point and ten decimals bring the
    // longest text to 321 characters.
    std::array<char, 340>& buffer = digits.emplace().buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, kExportDecimals);
    if (error != std::errc{})
        digits.reset();
    else
        digits->size = static_cast<std::size_t>(end - buffer.data());
    return digits;
}

double roundedToExportDigits(double value)
{
    const std::optional<ExportDigits> digits = exportDigits(value);
    if (!digits)
        return value;
    double rounded = value;
    const std::string_view text = digits->text();
    // 0.12345678916 is written "0.1234567892" and so comes back as 0.1234567892.
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

} // namespace cercles
