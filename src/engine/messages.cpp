#include "messages.h"

namespace cercles::messages {

std::string notAFloat(std::string_view text)
{
    std::string message = "'";
    message += text;
    message += "' n'est pas une valeur en virgule flottante correcte";
    return message;
}

namespace {

std::string inQuotes(std::string_view text)
{
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

} // namespace

std::string notAReport(std::string_view fileName)
{
    return "Le fichier " + inQuotes(fileName) + " n'est pas un rapport de Cercles";
}

std::string damagedReport(std::string_view fileName, std::string_view why)
{
    return "Le rapport " + inQuotes(fileName) + " est endommagé (" + std::string(why) +
           ") ; il n'a pas été ouvert";
}

std::string newerReportFormat(std::string_view fileName, long version)
{
    return "Le rapport " + inQuotes(fileName) + " est au format " + std::to_string(version) +
           ", que cette version de Cercles ne sait pas lire";
}

std::string cannotOpenFile(std::string_view path, std::string_view systemDescription)
{
    return "Impossible d'ouvrir le fichier " + inQuotes(path) + ". " +
           std::string(systemDescription);
}

std::string cannotReadFile(std::string_view path)
{
    return "Erreur de lecture du fichier " + inQuotes(path);
}

std::string unknownReportFormat(std::string_view path, std::string_view savedExtension)
{
    return "Format de rapport inconnu pour " + inQuotes(path) +
           " : choisir l'extension .pdf, .txt, .csv, .html ou ." + std::string(savedExtension);
}

std::string cannotCreateFile(std::string_view absolutePath, std::string_view systemDescription)
{
    // The system's description loses its trailing blanks, line breaks and periods.
    std::string_view description = systemDescription;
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
