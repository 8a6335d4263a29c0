#include "fabricationoutput.h"
#include "gcodeoutput.h"
#include "options.h"
#include "runreport.h"
#include "runsinks.h"
#include "searchrun.h"
#include "smallestplaterun.h"
#include "standardoutput.h"
#include "templateoutput.h"

#include "engine/error.h"
#include "engine/linestore.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "fabrication/fabrication.h"
#include "qtsupport/decimalseparator.h"
#include "report/reportoutput.h"
#include "version.h"


#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace cercles;

// Writes the tables and the count to standard output, each line followed by a line feed and
// an empty line between them, then closes it, so that a full disk or a closed descriptor is
// seen; what went wrong, if anything.
std::optional<std::string> writeStandardOutput(const LineStore& rings,
                                               const LineStore& coordinates,
                                               const std::optional<std::string>& count)
{
    cli::StandardOutput out;
    for (const LineStore* table : {&rings, &coordinates}) {
        if (table == &coordinates)
            out.put("\n");
        for (std::size_t i = 0; i < table->size(); ++i) {
            out.put(table->line(i));
            out.put("\n");
        }
    }
    if (count) {
        out.put("\n");
        out.put(*count);
        out.put("\n");
    }
    return out.close();
}

// --ouvrir: a saved report converted without a window, with the preview's messages.
int convert(const cli::Options& options)
{
    try {
        cli::convertSavedReport(options.openedReport, options.reportFile);
    } catch (const std::bad_alloc&) {
        std::cerr << messages::kOutOfMemory << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << withClosingPeriod(error.what()) << '\n';
        return 1;
    }
    return 0;
}

int run(const cli::Options& options)
{
    if (!options.openedReport.empty())
        return convert(options);
    const std::string separator =
        options.decimalSeparator.value_or(systemDecimalSeparator().toStdString());
    if (options.search.enabled)
        return cli::runSearch(options, separator);
    if (options.search.holes)
        return cli::runSmallestPlate(options, separator);
    const bool toStandardOutput = options.outputFiles().empty();

    // Each output is made only when asked for; the holes are collected only for an export.
    cli::RunSinks sinks(options);
    LayoutOutcome outcome;
    LayoutInput input{options.outerDiameter, options.holeDiameter, options.gap, separator,
                      options.holeColour};
    input.collectHoles = !options.fabrication.dxf.empty() || !options.fabrication.svg.empty() ||
                         !options.fabrication.csv.empty() ||
                         !options.drillingTemplate.path.empty() ||
                         !options.drillProgram.path.empty();
    std::optional<std::string> failure;
    try {
        runLayout(options.arrangement, input, {sinks.canvas(), sinks.rings(), sinks.coordinates()},
                  outcome);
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
        sinks.commitFiles();
        if (!options.reportFile.empty())
            cli::writeRunReport(options.reportFile, parameters, separator, sinks.keptRings(),
                                sinks.keptCoordinates());
    } catch (const Error& error) {
        if (!failure)
            failure = error.what();
    }

    const std::optional<std::string> exportProblem =
        cli::writeFabricationFiles(options.fabrication, holes, sinks.image());
    const std::optional<std::string> templateProblem =
        cli::writeTemplateFile(options.drillingTemplate, holes, options.fabrication.unit);
    const std::optional<std::string> gcodeProblem =
        cli::writeGcodeFile(options.drillProgram, holes, options.fabrication.unit);

    std::optional<std::string> outputProblem;
    if (toStandardOutput)
        outputProblem = writeStandardOutput(
            sinks.keptRings(), sinks.keptCoordinates(),
            count ? std::optional<std::string>(countCaption(*count)) : std::nullopt);

    if (failure || exportProblem || templateProblem || gcodeProblem || outputProblem) {
        if (failure)
            std::cerr << withClosingPeriod(*failure) << '\n';
        if (exportProblem && exportProblem != failure)
            std::cerr << withClosingPeriod(*exportProblem) << '\n';
        if (templateProblem && templateProblem != failure && templateProblem != exportProblem)
            std::cerr << withClosingPeriod(*templateProblem) << '\n';
        if (gcodeProblem && gcodeProblem != failure && gcodeProblem != exportProblem &&
            gcodeProblem != templateProblem)
            std::cerr << withClosingPeriod(*gcodeProblem) << '\n';
        if (outputProblem)
            std::cerr << withClosingPeriod(*outputProblem) << '\n';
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
    switch (options->request) {
    case cli::Options::Request::Help:
        std::cout << cli::kUsage << '\n' << cli::kHelp;
        return 0;
    case cli::Options::Request::Version:
        std::cout << "cercles-cli " << kVersion << '\n'
                  << "Licence " << kLicenceId << " : " << kLicenceName << ".\n";
        return 0;
    case cli::Options::Request::Run:
        break;
    }
    if (!options->reportFile.empty() && !report::formatForPath(options->reportFile)) {
        std::cerr << "cercles-cli : l'option --rapport attend un fichier .pdf, .txt, .csv, "
                     ".html ou .rapport : "
                  << options->reportFile << '\n'
                  << cli::kUsage;
        return 2;
    }
    return run(*options);
}
