/*
 * Writes the image first, then the DXF, SVG and CSV files from the hole model. Each file is a
 * separate attempt recorded in the shared failures, so one that fails does not keep the next from
 * being tried.
 */
#include "fabricationoutput.h"

#include "drawing/pngbytes.h"
#include "engine/errormessage.h"
#include "fabrication/dxfwriter.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"
#include "fileio/atomicfile.h"

#include <QImage>

namespace cercles::cli {

namespace {

using StreamedWriter = void (*)(const FabricationModel&, LengthUnit, const ByteWriter&);

// Streams a writer's output into the file, which replaces its destination once complete.
void writeStreamed(const std::string& path, StreamedWriter write, const FabricationModel& model,
                   LengthUnit unit)
{
    // If the writer throws, commit() is not reached and the destination is not replaced.
    AtomicFile file(path);
    write(model, unit, [&](std::string_view bytes) { file.write(bytes); });
    file.commit();
}

} // namespace

void writeFabricationFiles(const FabricationFiles& files, const FabricationModel& model,
                           const QImage* canvas, RunFailures& failures)
{
    // The image comes from the drawn canvas, so it is written before the model is checked and does
    // not depend on the result.
    if (!files.image.empty() && canvas)
        failures.attempt(files.image, [&] { writeFileReplacing(files.image, pngBytes(*canvas)); });
    if (files.dxf.empty() && files.svg.empty() && files.csv.empty())
        return;
    // Checked once here, so that three requested files give one message and not three.
    try {
        requireExportable(model);
    } catch (...) {
        failures.add(userMessage(std::current_exception()));
        return;
    }
    for (const auto& [path, writer] : {std::pair{&files.dxf, &writeDxf},
                                       std::pair{&files.svg, &writeSvg},
                                       std::pair{&files.csv, &writeHoleCsv}}) {
        if (!path->empty())
            failures.attempt(*path, [&] { writeStreamed(*path, writer, model, files.unit); });
    }
}

} // namespace cercles::cli
