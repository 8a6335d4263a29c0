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

// The report: its layout, printing, file formats and saved files.
inline constexpr std::string_view kPrintFontUnusable =
    "Police d'impression inutilisable : hauteur de ligne nulle";
inline constexpr std::string_view kLineBreakInReport =
    "Le rapport contient un saut de ligne à l'intérieur d'une ligne ; il n'a pas été enregistré";
inline constexpr std::string_view kPrintCannotStart = "Impossible de commencer l'impression";
inline constexpr std::string_view kPrintCannotTurnPage =
    "Impossible de passer à la page suivante de l'impression";
inline constexpr std::string_view kPrintNotFinished = "L'impression n'a pas pu être terminée";
inline constexpr std::string_view kPngNotEncoded = "Impossible d'encoder l'image en PNG";
// The error box's text when memory runs out.
inline constexpr std::string_view kOutOfMemory = "Mémoire insuffisante.";

std::string notAReport(std::string_view fileName);
std::string damagedReport(std::string_view fileName, std::string_view why);
std::string newerReportFormat(std::string_view fileName, long version);
std::string cannotOpenFile(std::string_view path, std::string_view systemDescription);
std::string cannotReadFile(std::string_view path);
std::string unknownReportFormat(std::string_view path, std::string_view savedExtension);

std::string notAFloat(std::string_view text);
std::string cannotCreateFile(std::string_view absolutePath, std::string_view systemDescription);

} // namespace cercles::messages
