#pragma once

#include <string>
#include <string_view>

namespace cercles::report {

// Appends `value` rounded to `decimals` places, without trailing zeros ("12.5", "-3", "0").
void appendPdfNumber(std::string& out, double value, int decimals = 3);

// Appends the bytes of a PDF literal string's body, with its delimiters and backslash escaped.
void appendPdfStringBody(std::string& out, std::string_view bytes);

} // namespace cercles::report
