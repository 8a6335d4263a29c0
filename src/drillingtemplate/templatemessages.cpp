/*
 * Builds the French refusal of a plate that needs too many sheets, quoting the limit and paper.
 */
#include "templatemessages.h"

namespace cercles::messages {

std::string templateTooManySheets(std::size_t maxSheets, std::string_view paperName)
{
    return "Gabarit de perçage impossible : la plaque demanderait plus de " +
           std::to_string(maxSheets) + " feuilles " + std::string(paperName);
}

} // namespace cercles::messages
