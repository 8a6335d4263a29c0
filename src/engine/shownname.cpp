/*
 * Makes text with control characters fit for a one-line message. Both functions look for a control
 * character first and return a plain copy when there is none; otherwise each byte goes through
 * appendVisible.
 */
#include "shownname.h"

#include <algorithm>
#include <cstdio>

namespace cercles {

namespace {

// C0 controls and DEL; the bytes of multi-byte UTF-8 characters are all above 0x7F.
bool isControl(char c)
{
    // Where char is signed, the byte 0xC3 would be negative and pass for a control character
    // without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

void appendVisible(std::string& out, char c, bool escapeBackslash)
{
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\\':
        // Doubling keeps a real backslash followed by "n" apart from an escaped line feed.
        out += escapeBackslash ? "\\\\" : "\\";
        return;
    default:
        break;
    }
    if (!isControl(c)) {
        out += c;
        return;
    }
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    out += code;
}

} // namespace

std::string shownName(std::string_view name)
{
    if (std::none_of(name.begin(), name.end(), isControl))
        return std::string(name);
    std::string shown = "« ";
    for (const char c : name)
        appendVisible(shown, c, true);
    shown += " »";
    return shown;
}

std::string withVisibleControls(std::string_view text)
{
    if (std::none_of(text.begin(), text.end(), isControl))
        return std::string(text);
    std::string shown;
    for (const char c : text)
        appendVisible(shown, c, false);
    return shown;
}

} // namespace cercles
