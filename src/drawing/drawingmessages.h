#pragma once

#include <string_view>

// What the drawing on images says when it fails.
namespace cercles::messages {

inline constexpr std::string_view kPngNotEncoded = "Impossible d'encoder l'image en PNG";

} // namespace cercles::messages
