#pragma once

#include "engine/layouttargets.h"
#include "engine/linestore.h"

#include <string>
#include <string_view>

namespace cercles::cli {

// Writes the run's report to `path` as the preview would export it, the format chosen by the
// extension. Starts the run's QGuiApplication for the fonts (see GuiApplicationScope). Raises
// Error on an unknown extension or a failed write.
void writeRunReport(const std::string& path, const LayoutParameters& parameters,
                    std::string_view decimalSeparator, const LineStore& rings,
                    const LineStore& coordinates);

// Reads the saved report at `source` as the preview's "Ouvrir…" does and writes it to `path`
// as its "Enregistrer…" would, the format chosen by the extension. Raises Error with the
// preview's messages.
void convertSavedReport(const std::string& source, const std::string& path);

} // namespace cercles::cli
