#include "fabricationoutput.h"
#include "options.h"
#include "runreport.h"

#include "engine/error.h"
#include "fabrication/fabrication.h"
#include "engine/linestore.h"
#include "engine/numbertext.h"
#include "engine/recordingcanvas.h"
#include "engine/tablefile.h"
#include "fileio/atomicfile.h"
#include "qtsupport/decimalseparator.h"


#include <cstdio>
#include <iostream>
#include <optional>

namespace {

using namespace cercles;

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
    const std::string separator = options.decimalSeparator.value_or(systemDecimalSeparator().toStdString());
    LineStore rings;
    LineStore coordinates;
    RecordingCanvas canvas;
    LayoutOutcome outcome;

    LayoutInput input{options.outerDiameter, options.holeDiameter, options.gap, separator,
                      options.holeColour};
    input.collectHoles = options.fabrication.any();
    std::optional<std::string> failure;
    try {
        runLayout(options.arrangement, input, {canvas, rings, coordinates}, outcome);
    } catch (const Error& error) {
        failure = error.what();
    }
    // The report prints zero lengths when the run stopped before reading them.
    const LayoutParameters parameters = outcome.parameters.value_or(LayoutParameters{});
    const std::optional<std::int32_t> count = outcome.count;
    const FabricationModel holes =
        fabricationModelOf(options.arrangement, std::move(outcome), failure.value_or(""));

    // What the run produced up to an error is written all the same.
    try {
        if (!options.ringsFile.empty())
            writeFileReplacing(options.ringsFile, tableFileBytes(rings));
        if (!options.coordinatesFile.empty())
            writeFileReplacing(options.coordinatesFile, tableFileBytes(coordinates));
        if (!options.traceFile.empty())
            writeFileReplacing(options.traceFile, traceText(canvas));
        if (!options.reportFile.empty())
            cli::writeRunReport(options.reportFile, parameters, separator, rings,
                                coordinates);
    } catch (const Error& error) {
        if (!failure)
            failure = error.what();
    }

    const std::optional<std::string> exportProblem =
        cli::writeFabricationFiles(options.fabrication, holes, canvas);

    if (options.ringsFile.empty() && options.coordinatesFile.empty() &&
        options.traceFile.empty() && options.reportFile.empty() &&
        !options.fabrication.any()) {
        std::string text = rings.joined();
        text += '\n';
        text += coordinates.joined();
        if (count) {
            text += '\n';
            text += countCaption(*count);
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
