#pragma once

#include "runfailures.h"
#include "templateoptions.h"

#include "fabrication/fabrication.h"

namespace cercles::cli {

// Writes the drilling template asked for, if any, replacing its destination only once
// complete; nothing, and the model's problem among the failures, when the model cannot be
// exported. Starts the run's QGuiApplication for the fonts (see GuiApplicationScope).
void writeTemplateFile(const TemplateFile& file, const FabricationModel& model, LengthUnit unit,
                       RunFailures& failures);

} // namespace cercles::cli
