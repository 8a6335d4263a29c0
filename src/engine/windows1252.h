#pragma once

#include <string>
#include <string_view>

namespace cercles {

// Converts UTF-8 text to single-byte Windows-1252; a character outside that set, or a byte
// that is not valid UTF-8, becomes "?".
void appendWindows1252(std::string& out, std::string_view utf8);
std::string toWindows1252(std::string_view utf8);
// Whether every character of `utf8` has its own byte in Windows-1252 (none would become "?").
bool holdsInWindows1252(std::string_view utf8);

} // namespace cercles
