#pragma once

#include <string_view>

// What the search for the most holes says about a plate it cannot take.
namespace cercles::messages {

inline constexpr std::string_view kSearchLengthsNotFinite =
    "Les longueurs doivent être des nombres finis";
// Also the window's and the command line's words, checked before the arrangements run.
inline constexpr std::string_view kSearchPitchNotPositive =
    "Le diamètre des trous plus l'écart doit être strictement positif";
inline constexpr std::string_view kSearchPitchTooSmall =
    "Le diamètre des trous plus l'écart est trop petit pour les dix décimales des exports";
inline constexpr std::string_view kLatticeTooManyHoles =
    "Trop de trous : le réseau en compterait plus de deux millions";

// The smallest plate for N holes.
inline constexpr std::string_view kSmallestPlateCountOutOfRange =
    "Le nombre de trous doit être compris entre 1 et 20 000";
inline constexpr std::string_view kSmallestPlateMarginNegative =
    "La marge ne peut pas être négative";

// A plate's margin, central opening and fixing holes.
inline constexpr std::string_view kMarginNegative = "La marge doit être positive ou nulle";
inline constexpr std::string_view kOpeningNegative =
    "Le diamètre de l'ouverture centrale doit être positif ou nul";
inline constexpr std::string_view kOpeningTooLarge =
    "L'ouverture centrale doit être plus petite que la plaque";
inline constexpr std::string_view kFixingCountOutOfRange =
    "Le nombre de fixations doit aller de 1 à 360";
inline constexpr std::string_view kFixingDiameterNegative =
    "Le diamètre des fixations doit être positif ou nul";
inline constexpr std::string_view kBoltCircleNegative =
    "Le diamètre du cercle des fixations doit être positif ou nul";
inline constexpr std::string_view kFixingsBeyondRim = "Les trous de fixation débordent de la plaque";
inline constexpr std::string_view kFixingsOnOpening =
    "Les trous de fixation empiètent sur l'ouverture centrale";
inline constexpr std::string_view kFixingsOverlap = "Les trous de fixation se chevauchent";

} // namespace cercles::messages
