/*
 * Decodes multi-byte UTF-8 and checks whole texts with it.
 */
#include "utf8.h"

#include <cstdint>

namespace cercles {

std::optional<char32_t> decodeUtf8Sequence(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    // The lead's high bits give the length: 110 is 2, 1110 is 3, 11110 is 4, and 0 marks a byte
    // that cannot lead.
    const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return std::nullopt;
    }
    // For C3 A9 the mask is 0x1F, which leaves 3; the loop then makes 3 << 6 | 0x29, that is
    // U+00E9.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return std::nullopt;
        }
        code = code << 6 | (next & 0x3F);
    }
    // C0 80 would decode to 0, below 0x80, so it is refused as overlong.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return std::nullopt;
    }
    pos += length;
    return code;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (!decodeUtf8(text, pos))
            return false;
    }
    return true;
}

} // namespace cercles
