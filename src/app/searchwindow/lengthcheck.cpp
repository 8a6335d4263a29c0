/*
 * Tests a typed length by parsing it and, when that fails, builds the message, with a corrected
 * spelling only if that spelling itself parses.
 */
#include "lengthcheck.h"

#include "engine/decimalparser.h"
#include "engine/error.h"

namespace cercles {

namespace {

bool readsAsLength(std::string_view text, std::string_view decimalSeparator)
{
    try {
        // The parser reports unreadable text by throwing; its value is not needed here.
        parseDecimal(text, decimalSeparator);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The text as it would read with the window's separator, trimmed; empty when swapping the
// separators does not make a length of it.
std::string withOurSeparator(std::string_view text, std::string_view decimalSeparator)
{
    const std::string_view other = decimalSeparator == "." ? std::string_view(",")
                                                            : std::string_view(".");
    const std::size_t at = text.find(other);
    // Exactly one foreign separator is accepted: with "," expected, "1.5" becomes "1,5", while
    // "1.234.5" holds two and gets no suggestion.
    if (at == std::string_view::npos || text.find(other, at + 1) != std::string_view::npos)
        return {};
    std::string swapped(text.substr(0, at));
    swapped += decimalSeparator;
    swapped += text.substr(at + other.size());
    const std::size_t first = swapped.find_first_not_of(' ');
    const std::size_t last = swapped.find_last_not_of(' ');
    // Outer spaces are dropped, so " 1.5 " also suggests "1,5".
    swapped = first == std::string::npos ? std::string() : swapped.substr(first, last - first + 1);
    return readsAsLength(swapped, decimalSeparator) ? swapped : std::string();
}

} // namespace

std::optional<std::string> lengthProblem(std::string_view label, std::string_view text,
                                         std::string_view decimalSeparator)
{
    if (readsAsLength(text, decimalSeparator))
        return std::nullopt;
    std::string message(label);
    message += " : '";
    message += text;
    message += "' n'est pas un nombre";
    // An empty string means no usable suggestion, and the message then ends after "n'est pas un
    // nombre".
    if (const std::string typed = withOurSeparator(text, decimalSeparator); !typed.empty())
        message += " \u2014 tapez " + typed;
    return message;
}

} // namespace cercles
