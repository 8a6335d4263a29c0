#pragma once

#include "fabricationoptions.h"

#include "fabrication/fabrication.h"

#include <QImage>

#include <optional>
#include <string>

namespace cercles::cli {

// Writes the fabrication files asked for, each replacing its destination only once complete.
// The image is the canvas as the run drew it, even one that stopped at an error (`canvas`,
// null when no image is asked for); the DXF, SVG and CSV stream from the model, and none of
// them is written when it cannot be exported.
// Returns what went wrong, if anything.
std::optional<std::string> writeFabricationFiles(const FabricationFiles& files,
                                                 const FabricationModel& model,
                                                 const QImage* canvas);

} // namespace cercles::cli
