#include "windows1252.h"

#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace cercles {

namespace {

// The code points of the bytes 0x80 to 0x9F; 0 where the byte is unassigned.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encode(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp && cp != 0)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

void appendWindows1252(std::string& out, std::string_view utf8)
{
    for (std::size_t pos = 0; pos < utf8.size();) {
        // ASCII is the same in both: a run of it is copied as it is.
        std::size_t end = pos;
        while (end < utf8.size() && static_cast<std::uint8_t>(utf8[end]) < 0x80)
            ++end;
        out.append(utf8, pos, end - pos);
        pos = end;
        if (pos < utf8.size()) {
            const std::optional<char32_t> code = decodeUtf8(utf8, pos);
            out += code ? encode(*code) : '?';
        }
    }
}

std::string toWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    appendWindows1252(out, utf8);
    return out;
}

bool holdsInWindows1252(std::string_view utf8)
{
    // Each character becomes one byte, and only one that has none becomes a "?".
    const auto marks = [](std::string_view text) {
        return std::count(text.begin(), text.end(), '?');
    };
    return marks(toWindows1252(utf8)) == marks(utf8);
}

} // namespace cercles
