#pragma once

#include "templateoptions.h"

#include "fabrication/fabrication.h"

#include <optional>
#include <string>

namespace cercles::cli {

// Writes the drilling template asked for, if any, replacing its destination only once
// complete; nothing when the model cannot be exported. Starts an offscreen QGuiApplication
// for the fonts when none is running. Returns what went wrong, if anything.
std::optional<std::string> writeTemplateFile(const TemplateFile& file,
                                             const FabricationModel& model, LengthUnit unit);

} // namespace cercles::cli
