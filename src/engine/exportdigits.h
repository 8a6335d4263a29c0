#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cercles {

// The exports write every length with ten decimals: far below any machine's step, and the
// digits a check must see, since they are what will be drilled.
inline constexpr int kExportDecimals = 10;

// A length's digits as the exports write them before trimming: "." as the decimal separator
// whatever the locale, fixed notation, correctly rounded to kExportDecimals.
struct ExportDigits {
    // Enough for any finite double in fixed notation with ten decimals; not cleared, since
    // only text() is read, and the exports ask for it for every length they write.
    std::array<char, 340> buffer;
    std::size_t size = 0;

    std::string_view text() const { return {buffer.data(), size}; }
};

// None for a value that has no digits (an infinity or a NaN).
std::optional<ExportDigits> exportDigits(double value);

// The value the exports' digits read back as; a value with no digits stays as it is.
double roundedToExportDigits(double value);

} // namespace cercles
