#include "decimalparser.h"

#include "error.h"
#include "messages.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace cercles {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void reject(std::string_view text) { throw Error(messages::notAFloat(text)); }

// The program's locale may have another decimal point (Qt sets the user's one at start-up);
// the rebuilt text always uses the C locale's.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

long double parseDecimal(std::string_view text, std::string_view decimalSeparator)
{
    // The number is rebuilt in the C library's own syntax, so that strtold does the correctly
    // rounded conversion whatever the separator and the process locale.
    std::string normalised;
    normalised.reserve(text.size() + 4);

    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };

    skipBlanks();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        normalised += text[pos++];

    bool mantissa = false;
    bool separatorSeen = false;
    bool digitSeen = false;
    for (;;) {
        if (pos < text.size() && isDigit(text[pos])) {
            normalised += text[pos++];
            mantissa = digitSeen = true;
        } else if (!separatorSeen && !decimalSeparator.empty() &&
                   text.substr(pos).starts_with(decimalSeparator)) {
            if (!digitSeen)
                normalised += '0';
            normalised += '.';
            pos += decimalSeparator.size();
            mantissa = separatorSeen = true;
        } else {
            break;
        }
    }
    if (!mantissa)
        reject(text);
    if (!digitSeen)
        normalised += '0';

    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        std::string exponent;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            exponent += text[pos++];
        std::size_t digits = 0;
        while (pos < text.size() && isDigit(text[pos])) {
            exponent += text[pos++];
            ++digits;
        }
        if (digits > 0) {
            normalised += 'e';
            normalised += exponent;
        }
    }

    skipBlanks();
    if (pos != text.size())
        reject(text);

    char* end = nullptr;
    const long double value = strtold_l(normalised.c_str(), &end, cLocale());
    if (end != normalised.c_str() + normalised.size())
        reject(text);
    // Beyond even the extended range, the value cannot be stored either.
    if (std::isinf(value))
        throw Error(std::string(messages::kOverflow));
    return value;
}

} // namespace cercles
