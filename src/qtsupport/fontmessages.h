#pragma once

#include <string>
#include <string_view>

// What is said when a document's font cannot be loaded.
namespace cercles::messages {

// "La police du rapport n'a pas pu être chargée (trop de fichiers ouverts) ; rien n'a été
// enregistré".
inline std::string fontNotLoaded(std::string_view whose, std::string_view cause)
{
    return "La police " + std::string(whose) + " n'a pas pu être chargée (" + std::string(cause) +
           ") ; rien n'a été enregistré";
}
inline constexpr std::string_view kFontTooManyOpenFiles = "trop de fichiers ouverts";
inline constexpr std::string_view kNoFontLoaded = "aucun fichier de police n'a pu être lu";

} // namespace cercles::messages
