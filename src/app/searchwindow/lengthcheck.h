#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cercles {

// Why the text typed in the field called `label` is not a length, in the window's words:
// "Diamètre extérieur : '1.5' n'est pas un nombre — tapez 1,5" when the text holds the other
// decimal separator and reads with `decimalSeparator` in its place, "Diamètre extérieur :
// 'abc' n'est pas un nombre" otherwise. Nothing when the text reads as a length.
std::optional<std::string> lengthProblem(std::string_view label, std::string_view text,
                                         std::string_view decimalSeparator);

} // namespace cercles
