#pragma once

#include <string>
#include <string_view>

namespace cercles {

// A file name as a message shows it: as it is, unless it holds a control character (a line
// feed, say), which would break the message across lines or hide part of the name; such a
// name is shown between « » with its control characters written as \n, \t, \r or \xNN, and
// its backslashes doubled.
std::string shownName(std::string_view name);

// `text` with every control character written as shownName writes it, so that a message is
// one line whatever it quotes.
std::string withVisibleControls(std::string_view text);

} // namespace cercles
