#include "separatoroption.h"

#include "engine/utf8.h"

#include <cstdio>

namespace cercles::cli {

namespace {

// The code point of `text` when it is exactly one well-formed UTF-8 character.
std::optional<char32_t> singleCodePoint(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::size_t pos = 0;
    const std::optional<char32_t> cp = decodeUtf8(text, pos);
    if (!cp || pos != text.size())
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
