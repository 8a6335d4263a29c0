#pragma once

#include <string>
#include <string_view>

namespace cercles {

// A CSV field as RFC 4180 writes it: as it is, or in double quotes with inner quotes doubled
// when it holds a comma, a double quote or a line break.
void appendCsvField(std::string& out, std::string_view field);
std::string csvField(std::string_view field);

} // namespace cercles
