#pragma once

#include <string>
#include <string_view>

// Every message a user can meet, in one place.
namespace cercles::messages {

inline constexpr std::string_view kDivisionByZero = "Division par zéro en virgule flottante";
inline constexpr std::string_view kInvalidOperation = "Opération en virgule flottante incorrecte";
inline constexpr std::string_view kOverflow = "Débordement en virgule flottante";
inline constexpr std::string_view kWriteError = "Erreur d'écriture dans le flux";

// Limits of this program's own: a run that would go beyond them stops with these.
inline constexpr std::string_view kTooManyRings =
    "Trop d'anneaux : le calcul est limité à 500 anneaux";
// Large numbers take a no-break space as the thousands separator, so that the error box never
// breaks a number across two lines.
inline constexpr std::string_view kTooManyPositions =
    "Trop de positions à examiner : le calcul est limité à 5\u00A0000\u00A0000 positions";
// A concentric run whose rings would never move outward.
inline constexpr std::string_view kPitchNotPositive =
    "Le diamètre du trou plus l'espace entre 2 trous doit être supérieur à 0";
inline constexpr std::string_view kIntegerOutOfRange =
    "Nombre de rangées ou de positions hors limites";

// The fabrication exports.
inline constexpr std::string_view kNoRunYet =
    "Rien n'est exporté : aucun calcul n'a encore été fait";
// Followed by the run's own error message.
inline constexpr std::string_view kRunFailedPrefix =
    "Rien n'est exporté : le dernier calcul s'est arrêté sur l'erreur « ";
inline constexpr std::string_view kRunFailedSuffix = " »";
inline constexpr std::string_view kNotAPlate =
    "Rien n'est exporté : le diamètre de la plaque et celui des trous doivent être positifs";
inline constexpr std::string_view kLengthNotWritable = "Longueur impossible à écrire";

std::string notAFloat(std::string_view text);
std::string cannotCreateFile(std::string_view absolutePath, std::string_view systemDescription);

} // namespace cercles::messages
