#include "searchrun.h"

#include "canvassinks.h"
#include "fabricationoutput.h"
#include "runfailures.h"
#include "standardoutput.h"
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

// Where the search's result is drawn: the record the trace is written from and, if asked
// for, the image, drawn as the calls are made.
class SearchDrawing {
public:
    explicit SearchDrawing(bool withImage)
    {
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

SearchResult searchAndDraw(const Options& options, const std::string& decimalSeparator,
                           unsigned threads, SearchDrawing& drawing, RunFailures& failures)
{
    const SearchTexts texts{options.outerDiameter, options.holeDiameter, options.gap,
                            decimalSeparator};
    packing::SearchLimits limits;
    limits.seconds = options.search.seconds;
    limits.evaluations = options.search.evaluations;
    limits.seed = options.search.seed;
    limits.threads = threads;
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::function<void(const packing::SearchProgress&)> progress;
    if (terminal)
        progress = showProgress;

    SearchResult result;
    try {
        result.layout = searchMostHoles(texts, limits, progress);
        // The last word on the terminal is the result, however often the search reported.
        if (progress)
            progress({result.layout->holes.size(), 1.0, result.layout->secondsToBest});
        drawSearchedLayout(drawing.canvas(), *result.layout, options.holeColour);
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
    if (terminal) {
        std::fputs("\n", stderr);
        if (result.layout)
            std::cerr << comparisonLine(*result.layout) << '\n';
    }
    return result;
}

// The files asked for, each whatever became of the others, or the table and the count on
// standard output when none is.
void writeSearchOutputs(const Options& options, const std::string& decimalSeparator,
                        const SearchResult& result, const SearchDrawing& drawing,
                        RunFailures& failures)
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

    if (options.outputFiles.empty() && result.layout) {
        StandardOutput out;
        out.put(coordinates.joined());
        out.put("\n");
        out.put(countCaption(static_cast<std::int64_t>(result.layout->holes.size())));
        out.put("\n");
        if (const auto problem = out.close())
            failures.add(withClosingPeriod(*problem));
    }
}

} // namespace

int runSearch(const Options& options, const std::string& decimalSeparator, unsigned threads)
{
    RunFailures failures;
    SearchDrawing drawing(!options.fabrication.image.empty());
    const SearchResult result =
        searchAndDraw(options, decimalSeparator, threads, drawing, failures);
    writeSearchOutputs(options, decimalSeparator, result, drawing, failures);
    if (result.layout && result.layout->latticeOnly)
        std::cerr << withClosingPeriod(kLatticeOnlyNotice) << '\n';
    return failures.report();
}

} // namespace cercles::cli
