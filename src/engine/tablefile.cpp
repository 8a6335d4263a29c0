/*
 * Turns table lines into the bytes of a saved file. Both overloads go through encodeLines, which
 * takes a callable giving line i and a count, so the two containers need no common interface.
 */
#include "tablefile.h"

#include "linestore.h"
#include "windows1252.h"

#include <string>

namespace cercles {

namespace {

template <typename Lines>
std::string encodeLines(const Lines& lines, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        appendWindows1252(bytes, lines(i));
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

std::string tableFileBytes(const LineStore& lines)
{
    return encodeLines([&](std::size_t i) { return lines.line(i); }, lines.size());
}

std::string tableFileBytes(const std::vector<std::string>& lines)
{
    return encodeLines([&](std::size_t i) { return std::string_view(lines[i]); }, lines.size());
}

} // namespace cercles
