#include "messages.h"

namespace cercles::messages {

std::string notAFloat(std::string_view text)
{
    std::string message = "'";
    message += text;
    message += "' n'est pas une valeur en virgule flottante correcte";
    return message;
}

} // namespace cercles::messages
