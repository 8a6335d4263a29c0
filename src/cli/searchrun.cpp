#include "searchrun.h"

#include "canvassinks.h"
#include "fabricationoutput.h"
#include "gcodeoutput.h"
#include "standardoutput.h"
#include "templateoutput.h"

#include "drawing/imagecanvas.h"

#include "engine/error.h"
#include "engine/linestore.h"
#include "engine/numbertext.h"
#include "engine/recordingcanvas.h"
#include "engine/tablefile.h"
#include "fabrication/fabricationmessages.h"
#include "fileio/atomicfile.h"
#include "holesearch/searchedlayout.h"

#include <QImage>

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

// "\rRecherche : 40 % · 199 trous", redrawn in place.
void showProgress(const packing::SearchProgress& progress)
{
    const auto percent = static_cast<std::int64_t>(progress.fractionDone * 100);
    std::string line = "\rRecherche : " + integerText(percent) + " % \u00b7 " +
                       groupedCountCaption(static_cast<std::int64_t>(progress.bestCount)) + "   ";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

int runSearch(const Options& options, const std::string& decimalSeparator)
{
    SearchTexts texts{options.outerDiameter, options.holeDiameter, options.gap,
                      decimalSeparator};
    texts.margin = options.search.margin;
    texts.opening = options.search.opening;
    texts.fixings = options.search.fixings;
    // Features the plate cannot have are a usage error, said before any search.
    if (const auto refusal = featuresRefusal(texts)) {
        std::cerr << "cercles-cli : " << *refusal << '\n' << kUsage;
        return 2;
    }
    packing::SearchLimits limits;
    limits.seconds = options.search.seconds;
    limits.evaluations = options.search.evaluations;
    limits.seed = options.search.seed;

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::function<void(const packing::SearchProgress&)> progress;
    if (terminal)
        progress = showProgress;

    // The trace records the calls; the image, if asked for, is drawn as they are made.
    RecordingCanvas recording;
    CanvasTee canvas;
    if (!options.traceFile.empty())
        canvas.add(recording);
    std::optional<QImage> image;
    std::optional<ImageCanvas> imageCanvas;
    if (!options.fabrication.image.empty()) {
        image.emplace(500, 500, QImage::Format_RGB32);
        image->fill(Qt::white);
        imageCanvas.emplace(*image);
        canvas.add(*imageCanvas);
    }
    FabricationModel model;
    std::optional<SearchedLayout> layout;
    std::optional<std::string> failure;
    try {
        layout = searchMostHoles(texts, limits, progress);
        // The last word on the terminal is the result, however often the search reported.
        if (progress)
            progress({layout->holes.size(), 1.0, layout->secondsToBest});
        model = searchedFabrication(*layout);
    } catch (const Error& error) {
        // A run that stops at its texts leaves the canvas white, as the window's runs do.
        canvas.repaint();
        failure = error.what();
        model.problem.assign(messages::kRunFailedPrefix);
        model.problem += error.what();
        model.problem += messages::kRunFailedSuffix;
    }
    // A plate too large to be drawn at the canvas's scale still has its layout and its
    // exports; only the picture and the trace, when asked for, fail.
    if (layout) {
        try {
            drawSearchedLayout(canvas, *layout, options.holeColour);
        } catch (const Error& error) {
            canvas.repaint();
            if (!options.fabrication.image.empty() || !options.traceFile.empty())
                failure = error.what();
        }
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
            writeFileReplacing(options.traceFile, traceText(recording));
    } catch (const Error& error) {
        if (!failure)
            failure = error.what();
    }
    std::optional<std::string> exportProblem =
        writeFabricationFiles(options.fabrication, model, image ? &*image : nullptr);
    if (!exportProblem)
        exportProblem =
            writeTemplateFile(options.drillingTemplate, model, options.fabrication.unit);
    if (!exportProblem)
        exportProblem = writeGcodeFile(options.drillProgram, model, options.fabrication.unit);

    std::optional<std::string> outputProblem;
    if (options.outputFiles().empty() && layout) {
        StandardOutput out;
        out.put(coordinates.joined());
        out.put("\n");
        out.put(countCaption(static_cast<std::int64_t>(layout->holes.size())));
        out.put("\n");
        outputProblem = out.close();
    }
    if (const auto notice = layout ? searchNotice(*layout) : std::nullopt)
        std::cerr << withClosingPeriod(*notice) << '\n';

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
