#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The engine's messages, and the error box's texts every window and the tool share. Each
// library above keeps its own beside it (fileio/filemessages.h, report/reportmessages.h, ...).
namespace cercles::messages {

inline constexpr std::string_view kDivisionByZero = "Division par zéro en virgule flottante";
inline constexpr std::string_view kInvalidOperation = "Opération en virgule flottante incorrecte";
inline constexpr std::string_view kOverflow = "Débordement en virgule flottante";

// Limits of this program's own: a run that would go beyond them stops with these.
inline constexpr std::string_view kTooManyRings =
    "Trop d'anneaux : le calcul est limité à 500 anneaux";
// Large numbers are grouped with the thin no-break space, as everywhere Cercles writes its own
// text, so that the error box never breaks a number across two lines.
inline constexpr std::string_view kTooManyPositions =
    "Trop de positions à examiner : le calcul est limité à 5\u202F000\u202F000 positions";
// A concentric run whose rings would never move outward.
inline constexpr std::string_view kPitchNotPositive =
    "Le diamètre du trou plus l'espace entre 2 trous doit être supérieur à 0";
inline constexpr std::string_view kIntegerOutOfRange =
    "Nombre de rangées ou de positions hors limites";

// The error box's text when memory runs out.
inline constexpr std::string_view kOutOfMemory = "Mémoire insuffisante.";
// The error box's text for an error of no known kind.
inline constexpr std::string_view kUnexpectedError = "Erreur inattendue.";

std::string notAFloat(std::string_view text);

} // namespace cercles::messages
