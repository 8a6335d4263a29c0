/*
 * Builds the French texts of the engine's errors from the names, numbers and reasons passed in.
 * Each function returns a new string and neither shows nor throws the error itself. File names go
 * through inQuotes, except in cannotCreateFile, which writes its own quotes while it assembles the
 * message piece by piece.
 */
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
    // `why` lands inside parentheses, so it should be a fragment without capital or final period.
    // The views are turned into strings because C++20 has no + between a std::string and a
    // string_view.
    return "Le rapport " + inQuotes(fileName) + " est endommagé (" + std::string(why) +
           ") ; il n'a pas été ouvert";
}

std::string newerReportFormat(std::string_view fileName, std::string_view version)
{
    return "Le rapport " + inQuotes(fileName) + " est au format " + std::string(version) +
           ", que cette version de Cercles ne sait pas lire";
}

std::string cannotOpenFile(std::string_view path, std::string_view systemDescription)
{
    // The system's description is appended as it comes, with its own ending; cannotCreateFile
    // trims it.
    return "Impossible d'ouvrir le fichier " + inQuotes(path) + ". " +
           std::string(systemDescription);
}

std::string cannotReadFile(std::string_view path)
{
    return "Erreur de lecture du fichier " + inQuotes(path);
}

std::string unknownReportFormat(std::string_view path, std::string_view savedExtension)
{
    // The period before the extension is written here, so `savedExtension` comes without one.
    return "Format de rapport inconnu pour " + inQuotes(path) +
           " : choisir l'extension .pdf, .txt, .csv, .html ou ." + std::string(savedExtension);
}

std::string reportLineTooLong(std::size_t maxLineBytes)
{
    return "Le rapport contient une ligne de plus de " + std::to_string(maxLineBytes) +
           " octets ; il n'a pas été enregistré";
}

// The limit is given in mebibytes, not bytes: 64 reads "plus de 64 Mio".
std::string reportFileTooBig(std::string_view fileName, std::size_t maxMebibytes)
{
    return "Le fichier " + inQuotes(fileName) + " est trop grand pour être un rapport de " +
           "Cercles (plus de " + std::to_string(maxMebibytes) + " Mio)";
}

std::string fontNotTrueType(std::string_view missingTable)
{
    return "La police du rapport n'est pas une police TrueType : il lui manque la table " +
           std::string(missingTable);
}

std::string fontNotLoaded(std::string_view whose, std::string_view cause)
{
    return "La police " + std::string(whose) + " n'a pas pu être chargée (" + std::string(cause) +
           ") ; rien n'a été enregistré";
}

// A lower-case fragment rather than a sentence, in the form damagedReport takes as its `why`.
std::string damagedMissingSection(std::string_view keyword)
{
    return "rubrique « " + std::string(keyword) + " » absente";
}

std::string systemError(int errorNumber)
{
    return "Erreur système " + std::to_string(errorNumber);
}

std::string templateTooManySheets(std::size_t maxSheets, std::string_view paperName)
{
    return "Gabarit de perçage impossible : la plaque demanderait plus de " +
           std::to_string(maxSheets) + " feuilles " + std::string(paperName);
}

std::string cannotCreateFile(std::string_view absolutePath, std::string_view systemDescription)
{
    // The system's description loses its trailing blanks, line breaks and periods.
    std::string_view description = systemDescription;
    // "Accès refusé.\r\n" loses the line feed, the carriage return, then the period. The emptiness
    // test must come first, since back() needs a character; a description of nothing but such
    // characters ends up empty.
    while (!description.empty()) {
        const char last = description.back();
        if (last != ' ' && last != '\r' && last != '\n' && last != '\t' && last != '.')
            break;
        // Shortens the view alone; the caller's text is untouched.
        description.remove_suffix(1);
    }
    std::string message = "Impossible de créer le fichier \"";
    message += absolutePath;
    message += "\". ";
    message += description;
    return message;
}

} // namespace cercles::messages
