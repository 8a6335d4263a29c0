#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cercles {

class LineStore;

// A saved table: every line followed by CR LF, in Windows-1252, nothing added; no line, no
// byte.
std::string tableFileBytes(const LineStore& lines);
std::string tableFileBytes(const std::vector<std::string>& lines);

} // namespace cercles
