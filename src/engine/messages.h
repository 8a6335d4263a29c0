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
inline constexpr std::string_view kTooManyPositions =
    "Trop de positions à examiner : le calcul est limité à 5000000 positions";
inline constexpr std::string_view kIntegerOutOfRange =
    "Nombre de rangées ou de positions hors limites";

std::string notAFloat(std::string_view text);
std::string cannotCreateFile(std::string_view absolutePath, std::string_view systemDescription);

} // namespace cercles::messages
