#pragma once

#include <string_view>

// What the fabrication exports say when there is nothing to export.
namespace cercles::messages {

inline constexpr std::string_view kNoRunYet =
    "Rien n'est exporté : aucun calcul n'a encore été fait";
// Followed by the run's own error message.
inline constexpr std::string_view kRunFailedPrefix =
    "Rien n'est exporté : le dernier calcul s'est arrêté sur l'erreur « ";
inline constexpr std::string_view kRunFailedSuffix = " »";
inline constexpr std::string_view kNotAPlate =
    "Rien n'est exporté : le diamètre de la plaque et celui des trous doivent être positifs";
inline constexpr std::string_view kLengthNotWritable = "Longueur impossible à écrire";

} // namespace cercles::messages
