/*
 * Carries one smallest-plate search through to every output asked for. Drawing calls go through
 * one tee to a recording and, when wanted, an image, while the layout feeds the coordinate table,
 * the fabrication model and the closing line. An error in the search or drawing does not end the
 * run: it is kept, the model carries it as its problem, and the later steps work with whatever
 * exists. Messages are printed after standard output is closed, because that closing can itself
 * fail and change the exit status.
 */
#include "smallestplaterun.h"

#include "canvassinks.h"
#include "fabricationoutput.h"
#include "standardoutput.h"
#include "templateoutput.h"

#include "drawing/imagecanvas.h"
#include "engine/error.h"
#include "engine/linestore.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/recordingcanvas.h"
#include "engine/tablefile.h"
#include "fileio/atomicfile.h"
#include "holesearch/smallestplatesearch.h"

#include <QImage>

#include <cstdio>
#include <iostream>
#include <optional>

#include <unistd.h>

namespace cercles::cli {

namespace {

std::string recordedCalls(const RecordingCanvas& canvas)
{
    std::string text;
    for (const CanvasCall& call : canvas.calls) {
        text += traceLine(call);
        text += '\n';
    }
    return text;
}

// "\rRecherche : 40 % · plaque Ø 35.123457", redrawn in place.
std::function<void(const packing::SmallestPlateProgress&)> progressLine(std::string separator)
{
    // The callback owns its separator, since it is called after this function has returned.
    return [separator = std::move(separator)](const packing::SmallestPlateProgress& progress) {
        // Truncated, not rounded: 0.996 shows as 99, so 100 appears only once the fraction reaches
        // 1.
        const auto percent = static_cast<std::int64_t>(progress.fractionDone * 100);
        // The trailing spaces wipe up to three characters left over from a longer previous line.
        const std::string line = "\rRecherche : " + integerText(percent) + " % \u00b7 plaque \u00d8 " +
                                 plateDiameterText(progress.plateDiameter, separator) + "   ";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    };
}

} // namespace

int runSmallestPlate(const Options& options, const std::string& decimalSeparator)
{
    SmallestPlateTexts texts;
    // The caller must have set the hole count: the optional is dereferenced without a test.
    texts.holes = *options.search.holes;
    texts.holeDiameter = options.holeDiameter;
    texts.gap = options.gap;
    texts.margin = options.search.margin.empty() ? "0" : options.search.margin;
    texts.decimalSeparator = decimalSeparator;
    packing::SearchLimits limits;
    limits.seconds = options.search.seconds;
    limits.evaluations = options.search.evaluations;
    limits.seed = options.search.seed;

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::function<void(const packing::SmallestPlateProgress&)> progress;
    if (terminal)
        progress = progressLine(decimalSeparator);

    // The trace records the calls; the image, if asked for, is drawn as they are made.
    RecordingCanvas recording;
    CanvasTee canvas;
    canvas.add(recording);
    // Declared before its canvas, which holds a reference to it and so must be destroyed first.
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
        // Once this assignment is done, an error in the drawing still leaves a layout: the table
        // and closing line come out, though the status is 1.
        layout = searchSmallestPlate(texts, limits, progress);
        drawSearchedLayout(canvas, *layout, options.holeColour);
        model = searchedFabrication(*layout);
    } catch (const Error& error) {
        // On the image this paints white over whatever was drawn before the error.
        canvas.repaint();
        failure = error.what();
        model.problem.assign(messages::kRunFailedPrefix);
        model.problem += error.what();
        model.problem += messages::kRunFailedSuffix;
    }
    // Ends the progress line, so that later messages start on a line of their own.
    if (terminal)
        std::fputs("\n", stderr);

    LineStore coordinates;
    if (layout)
        writeCoordinateTable(*layout, decimalSeparator, coordinates);
    try {
        if (!options.coordinatesFile.empty() && layout)
            writeFileReplacing(options.coordinatesFile, tableFileBytes(coordinates));
        // Unlike the table, the trace needs no layout, so a failed run still leaves its recorded
        // calls.
        if (!options.traceFile.empty())
            writeFileReplacing(options.traceFile, recordedCalls(recording));
    } catch (const Error& error) {
        // The first failure is the one reported; a file error never replaces it.
        if (!failure)
            failure = error.what();
    }
    std::optional<std::string> exportProblem =
        writeFabricationFiles(options.fabrication, model, image ? &*image : nullptr);
    // Tried only when the fabrication files raised no problem, so at most one export message
    // results.
    if (!exportProblem)
        exportProblem = writeTemplateFile(options.drillingTemplate, model, options.fabrication.unit);

    std::optional<std::string> outputProblem;
    if (layout) {
        StandardOutput out;
        if (options.outputFiles().empty()) {
            out.put(coordinates.joined());
            out.put("\n");
        }
        out.put(smallestPlateLine(*layout, decimalSeparator));
        out.put("\n");
        outputProblem = out.close();
    }

    if (failure)
        std::cerr << withClosingPeriod(*failure) << '\n';
    // A problem with the same text as the failure is not printed twice.
    if (exportProblem && exportProblem != failure)
        std::cerr << withClosingPeriod(*exportProblem) << '\n';
    if (outputProblem)
        std::cerr << withClosingPeriod(*outputProblem) << '\n';
    return failure || exportProblem || outputProblem ? 1 : 0;
}

} // namespace cercles::cli
