/*
 * Makes writing the drilling program, with the model's fixing holes and the merged parameters, a
 * single attempt whose failure is recorded under its path.
 */
#include "gcodeoutput.h"

#include "drillprogram/drillprogram.h"

namespace cercles::cli {

void writeGcodeFile(const GcodeFile& file, const FabricationModel& model, LengthUnit unit,
                    RunFailures& failures)
{
    if (file.path.empty())
        return;
    failures.attempt(file.path, [&] {
        drill::writeDrillProgramFile(file.path, model, drill::fixingHoles(model),
                                    file.parameters(unit), unit);
    });
}

} // namespace cercles::cli
