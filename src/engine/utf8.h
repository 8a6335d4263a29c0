#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace cercles {

// Decodes the UTF-8 character at `pos` and moves `pos` past it. A malformed one (a stray or
// missing continuation byte, a truncated, overlong or surrogate form, a code point beyond
// U+10FFFF) gives nothing and moves `pos` one byte on.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos);

bool isValidUtf8(std::string_view text);

} // namespace cercles
