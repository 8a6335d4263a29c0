#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cercles {

class LineStore;

// A saved table: every line followed by CR LF, in Windows-1252, nothing added; no line, no
// byte.
std::string tableFileBytes(const LineStore& lines);
std::string tableFileBytes(const std::vector<std::string>& lines);

// Writes `bytes` as the whole file at `path`. The text goes to a temporary file beside it,
// which replaces the destination only once complete, so a failure leaves an existing file as
// it was. Raises Error with "Impossible de créer le fichier ..." when the file cannot be
// created, and "Erreur d'écriture dans le flux" when writing fails.
void writeFileReplacing(const std::string& path, std::string_view bytes);

// The French description of a file-system failure, as the error box shows it.
std::string describeFileError(int errorNumber);

} // namespace cercles
