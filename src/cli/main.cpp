#include "fabricationoutput.h"
#include "options.h"
#include "runreport.h"
#include "searchrun.h"

#include "engine/error.h"
#include "engine/fabrication.h"
#include "engine/linestore.h"
#include "engine/recordingcanvas.h"
#include "engine/tablefile.h"
#include "fileio/atomicfile.h"

#include <QLocale>

#include <cstdio>
#include <iostream>
#include <optional>

namespace {

using namespace cercles;

class CaptionHolder final : public CountLabel {
public:
    void setCaption(const std::string& caption) override { text = caption; }
    std::optional<std::string> text;
};

// The separator a window started in the same environment would use.
std::string systemDecimalSeparator()
{
    return QLocale::system().decimalPoint().toStdString();
}

std::string traceText(const RecordingCanvas& canvas)
{
    std::string text;
    for (const CanvasCall& call : canvas.calls) {
        text += traceLine(call);
        text += '\n';
    }
    return text;
}

int run(const cli::Options& options)
{
    const std::string separator = options.decimalSeparator.value_or(systemDecimalSeparator());
    if (options.search.enabled)
        return cli::runSearch(options, separator);
    LineStore rings;
    LineStore coordinates;
    RecordingCanvas canvas;
    CaptionHolder count;
    cli::LastParameters parameters;
    FabricationCollector holes;

    const LayoutInput input{options.outerDiameter, options.holeDiameter, options.gap, separator,
                            options.holeColour};
    std::optional<std::string> failure;
    try {
        runLayoutCollecting(options.arrangement, input,
                            {canvas, rings, coordinates, count, parameters}, holes);
    } catch (const Error& error) {
        failure = error.what();
    }

    // What the run produced up to an error is written all the same.
    try {
        if (!options.ringsFile.empty())
            writeFileReplacing(options.ringsFile, tableFileBytes(rings));
        if (!options.coordinatesFile.empty())
            writeFileReplacing(options.coordinatesFile, tableFileBytes(coordinates));
        if (!options.traceFile.empty())
            writeFileReplacing(options.traceFile, traceText(canvas));
        if (!options.reportFile.empty())
            cli::writeRunReport(options.reportFile, parameters.value, separator, rings,
                                coordinates);
    } catch (const Error& error) {
        if (!failure)
            failure = error.what();
    }

    const std::optional<std::string> exportProblem =
        cli::writeFabricationFiles(options.fabrication, holes.model(), canvas);

    if (options.ringsFile.empty() && options.coordinatesFile.empty() &&
        options.traceFile.empty() && options.reportFile.empty() &&
        !options.fabrication.any()) {
        std::string text = rings.joined();
        text += '\n';
        text += coordinates.joined();
        if (count.text) {
            text += '\n';
            text += *count.text;
            text += '\n';
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
    }

    if (failure || exportProblem) {
        std::fflush(stdout);
        if (failure)
            std::cerr << withClosingPeriod(*failure) << '\n';
        if (exportProblem && exportProblem != failure)
            std::cerr << withClosingPeriod(*exportProblem) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string problem;
    const std::optional<cli::Options> options = cli::parseOptions(arguments, problem);
    if (!options) {
        std::cerr << "cercles-cli : " << problem << '\n' << cli::kUsage;
        return 2;
    }
    return run(*options);
}
