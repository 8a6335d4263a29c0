#include "searchrun.h"

#include "canvassinks.h"
#include "fabricationoutput.h"
#include "gcodeoutput.h"
#include "runfailures.h"
#include "standardoutput.h"
#include "options.h"
#include "templateoutput.h"

#include "drawing/imagecanvas.h"

#include "engine/error.h"
#include "engine/errormessage.h"
#include "engine/messages.h"
#include "engine/linestore.h"
#include "engine/numbertext.h"
#include "engine/recordingcanvas.h"
#include "engine/tablefile.h"
#include "fileio/atomicfile.h"
#include "holesearch/searchedlayout.h"
#include "holesearch/smallestplatesearch.h"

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
                       countCaption(static_cast<std::int64_t>(progress.bestCount)) + "   ";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// "\rRecherche : 40 % · plaque Ø 35.123457", redrawn in place.
std::function<void(const packing::SmallestPlateProgress&)>
smallestPlateProgressLine(std::string separator)
{
    return [separator = std::move(separator)](const packing::SmallestPlateProgress& progress) {
        const auto percent = static_cast<std::int64_t>(progress.fractionDone * 100);
        const std::string line = "\rRecherche : " + integerText(percent) +
                                 " % \u00b7 plaque \u00d8 " +
                                 plateDiameterText(progress.plateDiameter, separator) + "   ";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    };
}

// Where the search's result is drawn: the record the trace is written from and the image,
// each only if asked for, the image drawn as the calls are made.
class SearchDrawing {
public:
    SearchDrawing(bool withTrace, bool withImage)
    {
        // Two million holes make a record of hundreds of megabytes: kept only for the trace.
        if (withTrace)
            canvas_.add(recording_);
        if (withImage) {
            image_.emplace(500, 500, QImage::Format_RGB32);
            image_->fill(Qt::white);
            imageCanvas_.emplace(*image_);
            canvas_.add(*imageCanvas_);
        }
    }
    SearchDrawing(const SearchDrawing&) = delete;
    SearchDrawing& operator=(const SearchDrawing&) = delete;

    Canvas& canvas() { return canvas_; }
    const RecordingCanvas& recording() const { return recording_; }
    const QImage* image() const { return image_ ? &*image_ : nullptr; }

private:
    RecordingCanvas recording_;
    std::optional<QImage> image_;
    std::optional<ImageCanvas> imageCanvas_;
    CanvasTee canvas_;
};

// What the search found and what its exports are made of; no layout when it stopped at an
// error, whose message is then among the failures and in the model's problem.
struct SearchResult {
    std::optional<SearchedLayout> layout;
    FabricationModel model;
};

SearchTexts searchTexts(const Options& options, const std::string& decimalSeparator)
{
    SearchTexts texts{options.outerDiameter, options.holeDiameter, options.gap,
                      decimalSeparator};
    texts.margin = options.search.margin;
    texts.opening = options.search.opening;
    texts.fixings = options.search.fixings;
    return texts;
}

packing::SearchLimits searchLimits(const Options& options, unsigned threads)
{
    packing::SearchLimits limits;
    limits.seconds = options.search.seconds;
    limits.evaluations = options.search.evaluations;
    limits.seed = options.search.seed;
    limits.threads = threads;
    return limits;
}

// Runs `search`, which raises what stops it, and draws what it found.
SearchResult searchAndDraw(const Options& options, const std::function<SearchedLayout()>& search,
                           SearchDrawing& drawing, RunFailures& failures)
{
    SearchResult result;
    try {
        result.layout = search();
        result.model = searchedFabrication(*result.layout);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        result.layout.reset();
        // A run that stops at its texts leaves the canvas white, as the window's runs do.
        drawing.canvas().repaint();
        failures.add(runFailure(error));
        result.model = FabricationModel{};
        result.model.problem.assign(messages::kRunFailedPrefix);
        result.model.problem += stoppedRunText(error);
        result.model.problem += messages::kRunFailedSuffix;
    }
    // A plate too large to be drawn at the canvas's scale still has its layout and its
    // exports; only the picture and the trace, when asked for, fail.
    if (result.layout) {
        try {
            drawSearchedLayout(drawing.canvas(), *result.layout, options.holeColour);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            drawing.canvas().repaint();
            if (!options.fabrication.image.empty() || !options.traceFile.empty())
                failures.add(runFailure(error));
        }
    }
    return result;
}

// The files asked for, each whatever became of the others; on standard output the table
// when no file is, then `closingLine` of the layout (always, when there is one; otherwise
// only without files).
void writeSearchOutputs(const Options& options, const std::string& decimalSeparator,
                        const SearchResult& result, const SearchDrawing& drawing,
                        RunFailures& failures,
                        const std::function<std::string(const SearchedLayout&)>& closingLine,
                        bool closingLineAlways)
{
    LineStore coordinates;
    if (result.layout)
        writeCoordinateTable(*result.layout, decimalSeparator, coordinates);
    if (!options.coordinatesFile.empty() && result.layout)
        failures.attempt(options.coordinatesFile, [&] {
            writeFileReplacing(options.coordinatesFile, tableFileBytes(coordinates));
        });
    if (!options.traceFile.empty())
        failures.attempt(options.traceFile, [&] {
            writeFileReplacing(options.traceFile, traceText(drawing.recording()));
        });
    writeFabricationFiles(options.fabrication, result.model, drawing.image(), failures);
    writeTemplateFile(options.drillingTemplate, result.model, options.fabrication.unit,
                      failures);
    writeGcodeFile(options.drillProgram, result.model, options.fabrication.unit, failures);

    const bool table = options.outputFiles.empty();
    if (result.layout && (table || closingLineAlways)) {
        StandardOutput out;
        if (table) {
            out.put(coordinates.joined());
            out.put("\n");
        }
        out.put(closingLine(*result.layout));
        out.put("\n");
        if (const auto problem = out.close())
            failures.add(withClosingPeriod(*problem));
    }
}

} // namespace

int runSearch(const Options& options, const std::string& decimalSeparator, unsigned threads)
{
    const SearchTexts texts = searchTexts(options, decimalSeparator);
    // Features the plate cannot have are a usage error, said before any search.
    if (const auto refusal = featuresRefusal(texts)) {
        std::cerr << "cercles-cli : " << *refusal << '\n' << kUsage;
        return 2;
    }
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const auto search = [&] {
        std::function<void(const packing::SearchProgress&)> progress;
        if (terminal)
            progress = showProgress;
        SearchedLayout layout = searchMostHoles(texts, searchLimits(options, threads), progress);
        // The last word on the terminal is the result, however often the search reported.
        if (progress)
            progress({layout.holes.size(), 1.0, layout.secondsToBest});
        return layout;
    };
    RunFailures failures;
    SearchDrawing drawing(!options.traceFile.empty(), !options.fabrication.image.empty());
    const SearchResult result = searchAndDraw(options, search, drawing, failures);
    if (terminal) {
        std::fputs("\n", stderr);
        if (result.layout)
            std::cerr << comparisonLine(*result.layout) << '\n';
    }
    writeSearchOutputs(
        options, decimalSeparator, result, drawing, failures,
        [](const SearchedLayout& layout) {
            return countCaption(static_cast<std::int64_t>(layout.holes.size()));
        },
        false);
    if (const auto notice = result.layout ? searchNotice(*result.layout) : std::nullopt)
        std::cerr << withClosingPeriod(*notice) << '\n';
    return failures.report();
}

int runSmallestPlate(const Options& options, const std::string& decimalSeparator,
                     unsigned threads)
{
    SmallestPlateTexts texts;
    texts.holes = *options.search.holes;
    texts.holeDiameter = options.holeDiameter;
    texts.gap = options.gap;
    texts.margin = options.search.margin.empty() ? "0" : options.search.margin;
    texts.decimalSeparator = decimalSeparator;
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const auto search = [&] {
        std::function<void(const packing::SmallestPlateProgress&)> progress;
        if (terminal)
            progress = smallestPlateProgressLine(decimalSeparator);
        return searchSmallestPlate(texts, searchLimits(options, threads), progress);
    };
    RunFailures failures;
    SearchDrawing drawing(!options.traceFile.empty(), !options.fabrication.image.empty());
    const SearchResult result = searchAndDraw(options, search, drawing, failures);
    if (terminal)
        std::fputs("\n", stderr);
    writeSearchOutputs(
        options, decimalSeparator, result, drawing, failures,
        [&](const SearchedLayout& layout) { return smallestPlateLine(layout, decimalSeparator); },
        true);
    return failures.report();
}

} // namespace cercles::cli
