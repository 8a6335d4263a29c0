#pragma once

#include <string_view>

// What the search for the most holes says about a plate it cannot take.
namespace cercles::messages {

inline constexpr std::string_view kSearchLengthsNotFinite =
    "Les longueurs doivent être des nombres finis";
// Also the window's and the command line's words, checked before the arrangements run.
inline constexpr std::string_view kSearchPitchNotPositive =
    "Le diamètre des trous plus l'écart doit être strictement positif";
inline constexpr std::string_view kLatticeTooManyHoles =
    "Trop de trous : le réseau en compterait plus de deux millions";

} // namespace cercles::messages
