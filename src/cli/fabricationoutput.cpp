#include "fabricationoutput.h"

#include "drawing/imagecanvas.h"
#include "drawing/pngbytes.h"
#include "fabrication/dxfwriter.h"
#include "engine/error.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"
#include "fileio/atomicfile.h"

#include <QImage>

namespace cercles::cli {

namespace {

// The picture the window would show: the run's canvas calls made again on an image.
std::string canvasPng(const RecordingCanvas& canvas)
{
    QImage image(500, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageCanvas target(image);
    for (const CanvasCall& call : canvas.calls) {
        switch (call.kind) {
        case CanvasCall::Kind::Repaint:
            target.repaint();
            break;
        case CanvasCall::Kind::Brush:
            target.setBrushColour(static_cast<Colour>(call.a));
            break;
        case CanvasCall::Kind::Ellipse:
            target.ellipse(call.a, call.b, call.c, call.d);
            break;
        case CanvasCall::Kind::MoveTo:
            target.moveTo(call.a, call.b);
            break;
        case CanvasCall::Kind::LineTo:
            target.lineTo(call.a, call.b);
            break;
        }
    }
    return pngBytes(image);
}

} // namespace

std::optional<std::string> writeFabricationFiles(const FabricationFiles& files,
                                                 const FabricationModel& model,
                                                 const RecordingCanvas& canvas)
{
    try {
        if (!files.image.empty())
            writeFileReplacing(files.image, canvasPng(canvas));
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
