#pragma once

#include <string_view>

namespace cercles {

// Reads a length as the user typed it: optional spaces, an optional sign, digits with at most
// one decimal separator, an optional exponent (E or e, an optional sign, digits; a letter
// without digits counts as exponent 0), optional spaces, and nothing else. The mantissa must
// hold at least one character, so a lone separator reads as 0 while an empty text fails.
// The result keeps the 64-bit significand; storing it as a double is the caller's step.
// Raises Error with the whole text in the message when the text is not such a number.
long double parseDecimal(std::string_view text, std::string_view decimalSeparator);

} // namespace cercles
