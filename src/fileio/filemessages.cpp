/*
 * Builds the French error texts that have a variable part.
 */
#include "filemessages.h"

namespace cercles::messages {

std::string systemError(int errorNumber)
{
    return "Erreur système " + std::to_string(errorNumber);
}

std::string cannotCreateFile(std::string_view absolutePath, std::string_view systemDescription)
{
    // The system's description loses its trailing blanks, line breaks and periods.
    std::string_view description = systemDescription;
    // "Accès refusé.\r\n" becomes "Accès refusé". A description made only of these characters
    // becomes empty, and the message then ends after the quoted path, its period and a space.
    while (!description.empty()) {
        const char last = description.back();
        if (last != ' ' && last != '\r' && last != '\n' && last != '\t' && last != '.')
            break;
        description.remove_suffix(1);
    }
    std::string message = "Impossible de créer le fichier \"";
    message += absolutePath;
    message += "\". ";
    message += description;
    return message;
}

} // namespace cercles::messages
