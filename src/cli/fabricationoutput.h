#pragma once

#include "fabricationoptions.h"
#include "runfailures.h"

#include "fabrication/fabrication.h"

#include <QImage>

namespace cercles::cli {

// Writes the fabrication files asked for, each replacing its destination only once complete
// and each attempted whatever became of the others, their failures among `failures`. The
// image is the canvas as the run drew it, even one that stopped at an error (`canvas`, null
// when no image is asked for); the DXF, SVG and CSV stream from the model, and none of them
// is written when it cannot be exported, which is told once for them all.
void writeFabricationFiles(const FabricationFiles& files, const FabricationModel& model,
                           const QImage* canvas, RunFailures& failures);

} // namespace cercles::cli
