#include "fabricationoutput.h"

#include "drawing/pngbytes.h"
#include "engine/error.h"
#include "fabrication/dxfwriter.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"
#include "fileio/atomicfile.h"

#include <QImage>

namespace cercles::cli {

namespace {

// Streams a writer's output into the file, which replaces its destination once complete.
void writeStreamed(const std::string& path,
                   void (*write)(const FabricationModel&, LengthUnit, const ByteWriter&),
                   const FabricationModel& model, LengthUnit unit)
{
    AtomicFile file(path);
    write(model, unit, [&](std::string_view bytes) { file.write(bytes); });
    file.commit();
}

} // namespace

std::optional<std::string> writeFabricationFiles(const FabricationFiles& files,
                                                 const FabricationModel& model,
                                                 const QImage* canvas)
{
    try {
        if (!files.image.empty() && canvas)
            writeFileReplacing(files.image, pngBytes(*canvas));
        if (files.dxf.empty() && files.svg.empty() && files.csv.empty())
            return std::nullopt;
        requireExportable(model);
        if (!files.dxf.empty())
            writeStreamed(files.dxf, writeDxf, model, files.unit);
        if (!files.svg.empty())
            writeStreamed(files.svg, writeSvg, model, files.unit);
        if (!files.csv.empty())
            writeStreamed(files.csv, writeHoleCsv, model, files.unit);
    } catch (const Error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace cercles::cli
