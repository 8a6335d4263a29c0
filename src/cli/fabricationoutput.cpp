#include "fabricationoutput.h"

#include "engine/dxfwriter.h"
#include "engine/error.h"
#include "engine/holecsv.h"
#include "engine/svgwriter.h"
#include "engine/tablefile.h"

namespace cercles::cli {

std::optional<std::string> writeFabricationFiles(const FabricationFiles& files,
                                                 const FabricationModel& model,
                                                 const RecordingCanvas& canvas)
{
    (void)canvas;
    try {
        if (files.dxf.empty() && files.svg.empty() && files.csv.empty())
            return std::nullopt;
        requireExportable(model);
        if (!files.dxf.empty())
            writeFileReplacing(files.dxf, dxfBytes(model, files.unit));
        if (!files.svg.empty())
            writeFileReplacing(files.svg, svgBytes(model, files.unit));
        if (!files.csv.empty())
            writeFileReplacing(files.csv, holeCsvBytes(model, files.unit));
    } catch (const Error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace cercles::cli
