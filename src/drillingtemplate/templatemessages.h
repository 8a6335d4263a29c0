/*
 * Gathers the French texts of the template's failures. Fixed ones are views of literals, which
 * planTemplate copies into a string to raise its Error; the one that quotes a limit and a paper is
 * built on demand.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the drilling template says when it cannot be made.
namespace cercles::messages {

inline constexpr std::string_view kTemplateTooManyHoles =
    "Gabarit de perçage impossible : trop de trous";
inline constexpr std::string_view kTemplateCannotStart =
    "Impossible de commencer l'impression du gabarit de perçage";
inline constexpr std::string_view kTemplateCannotTurnSheet =
    "Impossible de passer à la feuille suivante du gabarit de perçage";
inline constexpr std::string_view kTemplateNotFinished =
    "Le gabarit de perçage n'a pas pu être terminé";
std::string templateTooManySheets(std::size_t maxSheets, std::string_view paperName);

} // namespace cercles::messages
