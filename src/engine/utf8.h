#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace cercles {

// decodeUtf8 past ASCII.
std::optional<char32_t> decodeUtf8Sequence(std::string_view text, std::size_t& pos);

// Decodes the UTF-8 character at `pos` and moves `pos` past it. A malformed one (a stray or
// missing continuation byte, a truncated, overlong or surrogate form, a code point beyond
// U+10FFFF) gives nothing and moves `pos` one byte on. ASCII, nearly every character of the
// tables and the reports, is decoded inline.
inline std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    return decodeUtf8Sequence(text, pos);
}

bool isValidUtf8(std::string_view text);

} // namespace cercles
