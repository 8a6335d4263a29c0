#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cercles {

// Plain decimal, with a minus sign when negative.
void appendInteger(std::string& out, std::int64_t value);
std::string integerText(std::int64_t value);

// The tables' fixed-point text: the value's decimal expansion rounded to 18 significant
// digits (halfway to even), then half away from zero to two decimals or to `precision`
// significant digits if that is fewer; exactly two decimals are written, and a value that
// rounds to nothing but zeros is "0,00" without a sign. A value with more integer digits
// than `precision` falls back to the general format at that precision.
void appendFixed(std::string& out, long double value, int precision,
                 std::string_view decimalSeparator);
std::string fixedText(long double value, int precision, std::string_view decimalSeparator);

// The general format of the report's lengths: rounded to `precision` significant digits
// (15 by default), shortest form, fixed notation from 0.0001 up to below 10^precision,
// scientific ("5E-5", "1,5E15") outside it.
std::string generalText(long double value, std::string_view decimalSeparator,
                        int precision = 15);

// The hole-count caption: "1 trou", "0 trou", "173 trous". The main window's label writes
// the count in plain digits.
std::string countCaption(std::int64_t count);

// The French thin no-break space (U+202F, in UTF-8) that groups the digits of Cercles' own
// texts by three.
inline constexpr std::string_view kDigitGroupSeparator = "\u202F";

// Plain decimal with the digits grouped by three from four digits on: "999", "1\u202F000",
// "-11\u202F750". Only for Cercles' own texts, never for the tables and files whose format is
// fixed (the ring and coordinate tables, CSV, DXF, the saved report).
std::string groupedIntegerText(std::int64_t value);
// countCaption with the count grouped: "11\u202F750 trous".
std::string groupedCountCaption(std::int64_t count);

} // namespace cercles
