#pragma once

#include <cstddef>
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
inline constexpr std::string_view kControlOrNotUtf8InReport =
    "Le rapport contient un caractère de contrôle ou un texte qui n'est pas de l'UTF-8 ; il n'a "
    "pas été enregistré";
inline constexpr std::string_view kPageNotCompressed =
    "Impossible de compresser une page du rapport";
inline constexpr std::string_view kFontHasNoEmSize =
    "La police du rapport n'a pas de taille de cadratin";
// A document's font that no file could be loaded for: "La police du rapport n'a pas pu être
// chargée (trop de fichiers ouverts) ; rien n'a été enregistré".
std::string fontNotLoaded(std::string_view whose, std::string_view cause);
inline constexpr std::string_view kFontTooManyOpenFiles = "trop de fichiers ouverts";
inline constexpr std::string_view kNoFontLoaded = "aucun fichier de police n'a pu être lu";
// The error box's text when memory runs out.
inline constexpr std::string_view kOutOfMemory = "Mémoire insuffisante.";
// The error box's text for an error of no known kind.
inline constexpr std::string_view kUnexpectedError = "Erreur inattendue.";
inline constexpr std::string_view kJobAlreadyRunning =
    "Un enregistrement ou une impression est déjà en cours";

// Why a saved report is damaged, inside damagedReport's parentheses.
inline constexpr std::string_view kDamagedLineTooLong = "ligne trop longue";
inline constexpr std::string_view kDamagedUnexpectedEnd = "fin de fichier inattendue";
inline constexpr std::string_view kDamagedMixedLineEnds = "fins de ligne mêlées";
inline constexpr std::string_view kDamagedUnreadableText = "texte illisible";
inline constexpr std::string_view kDamagedLineCount = "nombre de lignes incorrect";
inline constexpr std::string_view kDamagedLabelCount = "nombre d'étiquettes incorrect";
inline constexpr std::string_view kDamagedWrongChecksum = "somme de contrôle fausse";
inline constexpr std::string_view kDamagedNoChecksum = "somme de contrôle absente";
inline constexpr std::string_view kDamagedTrailingData = "données après la fin du rapport";
std::string damagedMissingSection(std::string_view keyword);

// Why a file is not opened as a report, after cannotOpenFile's path.
inline constexpr std::string_view kIsAFolder = "C'est un dossier, pas un fichier";
inline constexpr std::string_view kIsAPipe = "C'est un tube, pas un fichier";
inline constexpr std::string_view kIsADevice = "C'est un périphérique, pas un fichier";
inline constexpr std::string_view kNotARegularFile = "Ce n'est pas un fichier ordinaire";

// The system's errors, as the files' messages describe them.
inline constexpr std::string_view kPathNotFound = "Le chemin d'accès spécifié est introuvable";
inline constexpr std::string_view kAccessDenied = "Accès refusé";
inline constexpr std::string_view kDiskFull = "Espace insuffisant sur le disque";
inline constexpr std::string_view kNameTooLong = "Le nom de fichier ou l'extension est trop long";
inline constexpr std::string_view kTooManyOpenFiles = "Le système ne peut pas ouvrir le fichier";
inline constexpr std::string_view kBadNameSyntax =
    "La syntaxe du nom de fichier, de répertoire ou de volume est incorrecte";
inline constexpr std::string_view kBadDescriptor = "Descripteur non valide";
inline constexpr std::string_view kTooManyLinks = "Trop de liens symboliques";
std::string systemError(int errorNumber);

// The drilling template.
inline constexpr std::string_view kTemplateTooManyHoles =
    "Gabarit de perçage impossible : trop de trous";
inline constexpr std::string_view kTemplateCannotStart =
    "Impossible de commencer l'impression du gabarit de perçage";
inline constexpr std::string_view kTemplateCannotTurnSheet =
    "Impossible de passer à la feuille suivante du gabarit de perçage";
inline constexpr std::string_view kTemplateNotFinished =
    "Le gabarit de perçage n'a pas pu être terminé";
std::string templateTooManySheets(std::size_t maxSheets, std::string_view paperName);

std::string notAReport(std::string_view fileName);
std::string damagedReport(std::string_view fileName, std::string_view why);
// The version as the file writes it: any number of digits.
std::string newerReportFormat(std::string_view fileName, std::string_view version);
std::string cannotOpenFile(std::string_view path, std::string_view systemDescription);
std::string cannotReadFile(std::string_view path);
std::string unknownReportFormat(std::string_view path, std::string_view savedExtension);
std::string reportLineTooLong(std::size_t maxLineBytes);
std::string reportFileTooBig(std::string_view fileName, std::size_t maxMebibytes);
std::string fontNotTrueType(std::string_view missingTable);

std::string notAFloat(std::string_view text);
std::string cannotCreateFile(std::string_view absolutePath, std::string_view systemDescription);

} // namespace cercles::messages
