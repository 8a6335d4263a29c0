/*
 * Appends numbers and string bodies in PDF syntax to the caller's buffer; the parentheses around a
 * string are left to the caller.
 */
#include "pdfsyntax.h"

#include <charconv>
#include <cmath>

namespace cercles::report {

void appendPdfNumber(std::string& out, double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    value = std::round(value * scale) / scale;
    if (value == 0)
        value = 0; // no "-0"
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                      decimals);
    char* end = result.ptr;
    // With no decimals there is no point to stop at, and 100 would shrink to 1. With three, 12.500
    // becomes 12.5, and 3.000 loses its zeros, then its point.
    if (decimals > 0) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    out.append(text, end);
}

void appendPdfStringBody(std::string& out, std::string_view bytes)
{
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
}

} // namespace cercles::report
