#pragma once

#include "gcodeoptions.h"
#include "runfailures.h"

#include "fabrication/fabrication.h"

namespace cercles::cli {

// Writes the drilling program asked for, if any, replacing its destination only once
// complete; nothing, and the model's problem among the failures, when the model cannot be
// exported.
void writeGcodeFile(const GcodeFile& file, const FabricationModel& model, LengthUnit unit,
                    RunFailures& failures);

} // namespace cercles::cli
