/*
 * Appends a field to a CSV line, quoting it only when needed; csvField does the same into a new
 * string.
 */
#include "csvfield.h"

namespace cercles {

void appendCsvField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    // For example, a"b comes out as "a""b".
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string csvField(std::string_view field)
{
    std::string out;
    appendCsvField(out, field);
    return out;
}

} // namespace cercles
