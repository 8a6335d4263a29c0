#include "exportdigits.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace cercles {

std::optional<ExportDigits> exportDigits(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    ExportDigits digits;
    const auto [end, error] =
        std::to_chars(digits.buffer.data(), digits.buffer.data() + digits.buffer.size(), value,
                      std::chars_format::fixed, kExportDecimals);
    if (error != std::errc{})
        return std::nullopt;
    digits.size = static_cast<std::size_t>(end - digits.buffer.data());
    return digits;
}

double roundedToExportDigits(double value)
{
    const std::optional<ExportDigits> digits = exportDigits(value);
    if (!digits)
        return value;
    double rounded = value;
    const std::string_view text = digits->text();
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

} // namespace cercles
