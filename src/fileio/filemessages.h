#pragma once

#include <string>
#include <string_view>

// The files' errors, as the writer reports them.
namespace cercles::messages {

// A write that failed, whatever the system's reason.
inline constexpr std::string_view kWriteError = "Erreur d'écriture dans le flux";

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

std::string cannotCreateFile(std::string_view absolutePath, std::string_view systemDescription);

} // namespace cercles::messages
