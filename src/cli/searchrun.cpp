#include "searchrun.h"

#include "fabricationoutput.h"
#include "templateoutput.h"

#include "drawing/imagecanvas.h"

#include "engine/error.h"
#include "engine/messages.h"
#include "engine/linestore.h"
#include "engine/numbertext.h"
#include "engine/recordingcanvas.h"
#include "engine/tablefile.h"
#include "fileio/atomicfile.h"
#include "mostholes/searchedlayout.h"

#include <QImage>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>

#include <unistd.h>

namespace cercles::cli {

namespace {

std::string traceText(const RecordingCanvas& canvas)
{
    std::string text;
    for (const CanvasCall& call : canvas.calls) {
        text += traceLine(call);
        text += '\n';
    }
    return text;
}

void replayCall(Canvas& canvas, const CanvasCall& call)
{
    switch (call.kind) {
    case CanvasCall::Kind::Repaint:
        canvas.repaint();
        break;
    case CanvasCall::Kind::Brush:
        canvas.setBrushColour(static_cast<Colour>(call.a));
        break;
    case CanvasCall::Kind::Ellipse:
        canvas.ellipse(call.a, call.b, call.c, call.d);
        break;
    case CanvasCall::Kind::MoveTo:
        canvas.moveTo(call.a, call.b);
        break;
    case CanvasCall::Kind::LineTo:
        canvas.lineTo(call.a, call.b);
        break;
    }
}

// Writes `text` to standard output and closes it, so that a full disk or a closed
// descriptor is seen; what went wrong, if anything.
std::optional<std::string> writeCheckedStandardOutput(std::string_view text)
{
    errno = 0;
    std::fwrite(text.data(), 1, text.size(), stdout);
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flushError = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (flushed && closed)
        return std::nullopt;
    return "Erreur d'écriture sur la sortie standard : " +
           describeFileError(flushed ? errno : flushError);
}

// "\rRecherche : 40 % · 199 trous", redrawn in place.
void showProgress(const packing::SearchProgress& progress)
{
    const auto percent = static_cast<std::int64_t>(progress.fractionDone * 100);
    std::string line = "\rRecherche : " + integerText(percent) + " % \u00b7 " +
                       countCaption(static_cast<std::int64_t>(progress.bestCount)) + "   ";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

int runSearch(const Options& options, const std::string& decimalSeparator)
{
    const SearchTexts texts{options.outerDiameter, options.holeDiameter, options.gap,
                            decimalSeparator};
    packing::SearchLimits limits;
    limits.seconds = options.search.seconds;
    limits.evaluations = options.search.evaluations;
    limits.seed = options.search.seed;

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::function<void(const packing::SearchProgress&)> progress;
    if (terminal)
        progress = showProgress;

    RecordingCanvas canvas;
    FabricationModel model;
    std::optional<SearchedLayout> layout;
    std::optional<std::string> failure;
    // A run that stops at its texts leaves the canvas white, as the window's runs do.
    canvas.repaint();
    try {
        layout = searchMostHoles(texts, limits, progress);
        // The last word on the terminal is the result, however often the search reported.
        if (progress)
            progress({layout->holes.size(), 1.0, layout->secondsToBest});
        canvas.calls.clear();
        drawSearchedLayout(canvas, *layout, options.holeColour);
        model = searchedFabrication(*layout);
    } catch (const Error& error) {
        failure = error.what();
        model.problem.assign(messages::kRunFailedPrefix);
        model.problem += error.what();
        model.problem += messages::kRunFailedSuffix;
    }
    if (terminal) {
        std::fputs("\n", stderr);
        if (layout)
            std::cerr << comparisonLine(*layout) << '\n';
    }

    LineStore coordinates;
    if (layout)
        writeCoordinateTable(*layout, decimalSeparator, coordinates);
    try {
        if (!options.coordinatesFile.empty() && layout)
            writeFileReplacing(options.coordinatesFile, tableFileBytes(coordinates));
        if (!options.traceFile.empty())
            writeFileReplacing(options.traceFile, traceText(canvas));
    } catch (const Error& error) {
        if (!failure)
            failure = error.what();
    }
    std::optional<QImage> image;
    if (!options.fabrication.image.empty()) {
        image.emplace(500, 500, QImage::Format_RGB32);
        image->fill(Qt::white);
        ImageCanvas drawn(*image);
        for (const CanvasCall& call : canvas.calls)
            replayCall(drawn, call);
    }
    std::optional<std::string> exportProblem =
        writeFabricationFiles(options.fabrication, model, image ? &*image : nullptr);
    if (!exportProblem)
        exportProblem =
            writeTemplateFile(options.drillingTemplate, model, options.fabrication.unit);

    std::optional<std::string> outputProblem;
    if (options.outputFiles().empty() && layout) {
        std::string text = coordinates.joined();
        text += '\n';
        text += countCaption(static_cast<std::int64_t>(layout->holes.size()));
        text += '\n';
        outputProblem = writeCheckedStandardOutput(text);
    }
    if (layout && layout->latticeOnly)
        std::cerr << withClosingPeriod(kLatticeOnlyNotice) << '\n';

    if (outputProblem) {
        if (failure)
            std::cerr << withClosingPeriod(*failure) << '\n';
        std::cerr << withClosingPeriod(*outputProblem) << '\n';
        return 1;
    }
    if (failure || exportProblem) {
        if (failure)
            std::cerr << withClosingPeriod(*failure) << '\n';
        if (exportProblem && exportProblem != failure)
            std::cerr << withClosingPeriod(*exportProblem) << '\n';
        return 1;
    }
    return 0;
}

} // namespace cercles::cli
