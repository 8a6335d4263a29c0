#include "gcodeoutput.h"

#include "drillprogram/drillprogram.h"
#include "engine/error.h"

namespace cercles::cli {

std::optional<std::string> writeGcodeFile(const GcodeFile& file, const FabricationModel& model,
                                          LengthUnit unit)
{
    if (file.path.empty())
        return std::nullopt;
    try {
        drill::writeDrillProgramFile(file.path, model, drill::fixingHoles(model),
                                    file.parameters(unit), unit);
    } catch (const Error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace cercles::cli
