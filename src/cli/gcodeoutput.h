#pragma once

#include "gcodeoptions.h"

#include "fabrication/fabrication.h"

#include <optional>
#include <string>

namespace cercles::cli {

// Writes the drilling program asked for, if any, replacing its destination only once
// complete; nothing when the model cannot be exported. Returns what went wrong, if anything.
std::optional<std::string> writeGcodeFile(const GcodeFile& file, const FabricationModel& model,
                                          LengthUnit unit);

} // namespace cercles::cli
