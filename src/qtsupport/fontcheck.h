#pragma once

#include <QFont>

#include <string_view>

namespace cercles {

// Raises Error when no font file could be loaded for `font`: Qt would then draw its text
// with no glyphs at all, and a PDF would come out without a font or a word, as if complete.
// `whose` names the document in the message ("du rapport").
void requireLoadedFont(const QFont& font, std::string_view whose);

} // namespace cercles
