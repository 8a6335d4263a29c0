/*
 * Holds the French texts that the report code raises or shows when layout, printing, reading or
 * saving fails. Fixed texts are constants; those that carry a path, a version, a limit or a table
 * name are built by the functions, which return a new string. The constants are views, so code
 * raising one copies it into a std::string for Error, as paintReport does.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Every message of the report: its layout, printing, font, file formats and saved files.
namespace cercles::messages {

// Raised by layOutReport before it makes a page when the measured line height is zero, negative,
// infinite or not a number: the room on a page is divided by it to count the lines.
inline constexpr std::string_view kPrintFontUnusable =
    "Police d'impression inutilisable : hauteur de ligne nulle";
inline constexpr std::string_view kLineBreakInReport =
    "Le rapport contient un saut de ligne à l'intérieur d'une ligne ; il n'a pas été enregistré";
inline constexpr std::string_view kPrintCannotStart = "Impossible de commencer l'impression";
inline constexpr std::string_view kPrintCannotTurnPage =
    "Impossible de passer à la page suivante de l'impression";
// For a QPainter::end that fails after the last page. A job stopped by its progress callback
// returns false and raises no message.
inline constexpr std::string_view kPrintNotFinished = "L'impression n'a pas pu être terminée";
inline constexpr std::string_view kControlOrNotUtf8InReport =
    "Le rapport contient un caractère de contrôle ou un texte qui n'est pas de l'UTF-8 ; il n'a "
    "pas été enregistré";
inline constexpr std::string_view kPageNotCompressed =
    "Impossible de compresser une page du rapport";
inline constexpr std::string_view kFontHasNoEmSize =
    "La police du rapport n'a pas de taille de cadratin";

// Why a saved report is damaged, inside damagedReport's parentheses.
inline constexpr std::string_view kDamagedLineTooLong = "ligne trop longue";
inline constexpr std::string_view kDamagedUnexpectedEnd = "fin de fichier inattendue";
// Line ends that are all CR LF are accepted, so this is for a file holding both kinds.
inline constexpr std::string_view kDamagedMixedLineEnds = "fins de ligne mêlées";
inline constexpr std::string_view kDamagedUnreadableText = "texte illisible";
inline constexpr std::string_view kDamagedLineCount = "nombre de lignes incorrect";
inline constexpr std::string_view kDamagedLabelCount = "nombre d'étiquettes incorrect";
inline constexpr std::string_view kDamagedWrongChecksum = "somme de contrôle fausse";
inline constexpr std::string_view kDamagedNoChecksum = "somme de contrôle absente";
inline constexpr std::string_view kDamagedTrailingData = "données après la fin du rapport";
// Gives a reason of the same kind as the constants above, but as a temporary string: a view of it
// must not be kept past the expression that calls this.
std::string damagedMissingSection(std::string_view keyword);

// Why a file is not opened as a report, after cannotOpenFile's path.
inline constexpr std::string_view kIsAFolder = "C'est un dossier, pas un fichier";
inline constexpr std::string_view kIsAPipe = "C'est un tube, pas un fichier";
inline constexpr std::string_view kIsADevice = "C'est un périphérique, pas un fichier";
inline constexpr std::string_view kNotARegularFile = "Ce n'est pas un fichier ordinaire";

std::string notAReport(std::string_view fileName);
std::string damagedReport(std::string_view fileName, std::string_view why);
// The version as the file writes it: any number of digits.
std::string newerReportFormat(std::string_view fileName, std::string_view version);
std::string cannotOpenFile(std::string_view path, std::string_view systemDescription);
std::string cannotReadFile(std::string_view path);
// The extension comes without its dot, as writeReport passes "rapport".
std::string unknownReportFormat(std::string_view path, std::string_view savedExtension);
std::string reportLineTooLong(std::size_t maxLineBytes);
// The limit is in units of 2^20 bytes: kMaxReportFileBytes, 2^30 bytes, is 1024 of them.
std::string reportFileTooBig(std::string_view fileName, std::size_t maxMebibytes);
std::string fontNotTrueType(std::string_view missingTable);

} // namespace cercles::messages
