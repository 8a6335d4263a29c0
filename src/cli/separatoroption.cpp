#include "separatoroption.h"

#include <cstdint>
#include <cstdio>

namespace cercles::cli {

namespace {

// The code point of `text` when it is exactly one well-formed UTF-8 character (no overlong
// form, no surrogate, nothing above U+10FFFF).
std::optional<char32_t> singleCodePoint(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        length = 1, cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() != length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        cp = cp << 6 | (byte(i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return cp;
}

bool isControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// Blanks, from the plain space the parser skips to the other spaces a font shows as one.
bool isBlank(char32_t cp)
{
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) ||
           cp == 0x202F || cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

bool belongsToANumber(char32_t cp)
{
    return (cp >= '0' && cp <= '9') || cp == '+' || cp == '-' || cp == 'e' || cp == 'E';
}

std::string shown(std::string_view text, char32_t cp)
{
    if (isControl(cp) || isBlank(cp)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        return code;
    }
    return "« " + std::string(text) + " »";
}

} // namespace

std::optional<std::string> separatorProblem(std::string_view text)
{
    const std::optional<char32_t> cp = singleCodePoint(text);
    if (!cp)
        return "l'option --separateur attend un seul caractère UTF-8 valide";
    if (belongsToANumber(*cp) || isControl(*cp) || isBlank(*cp))
        return "l'option --separateur refuse " + shown(text, *cp) +
               " : un chiffre, un signe, « e », un blanc ou un caractère de contrôle se "
               "liraient comme une partie du nombre ou de la ligne";
    return std::nullopt;
}

} // namespace cercles::cli
