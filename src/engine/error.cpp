#include "error.h"

namespace cercles {

std::string withClosingPeriod(std::string_view message)
{
    std::string text(message);
    // Any byte of a multi-byte UTF-8 character is above 0x7F, so it sorts after "." too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

} // namespace cercles
