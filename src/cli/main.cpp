#include "fabricationoutput.h"
#include "gcodeoutput.h"
#include "guiapplication.h"
#include "options.h"
#include "runfailures.h"
#include "runreport.h"
#include "runsinks.h"
#include "searchrun.h"
#include "standardoutput.h"
#include "templateoutput.h"
#include "threadbudget.h"

#include "engine/error.h"
#include "engine/errormessage.h"
#include "engine/linestore.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/parallelism.h"
#include "engine/shownname.h"
#include "fabrication/fabrication.h"
#include "qtsupport/decimalseparator.h"
#include "version.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <iostream>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <unistd.h>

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
    cli::RunFailures failures;
    failures.attempt(options.reportFile, [&] {
        cli::convertSavedReport(options.openedReport, options.reportFile);
    });
    return failures.report();
}

int runLayouts(const cli::Options& options, const std::string& separator, unsigned threads)
{
    const bool toStandardOutput = options.outputFiles.empty();
    cli::RunFailures failures;

    // Each output is made only when asked for; the holes are collected only for an export.
    cli::RunSinks sinks(options);
    LayoutOutcome outcome;
    LayoutInput input{options.outerDiameter, options.holeDiameter, options.gap, separator,
                      options.holeColour};
    input.collectHoles = !options.fabrication.dxf.empty() || !options.fabrication.svg.empty() ||
                         !options.fabrication.csv.empty() ||
                         !options.drillingTemplate.path.empty() ||
                         !options.drillProgram.path.empty();
    std::string failure;
    try {
        // On one thread the thread pool is not started at all: under a tight address-space
        // limit, its own start can fail where it cannot say so.
        runLayout(options.arrangement, input, {sinks.canvas(), sinks.rings(), sinks.coordinates()},
                  outcome, threads == 1 ? Parallelism::serial() : Parallelism{});
    } catch (...) {
        failures.add(cli::runFailure(std::current_exception()));
        failure = stoppedRunText(std::current_exception());
    }
    // The report prints zero lengths when the run stopped before reading them.
    const LayoutParameters parameters = outcome.parameters.value_or(LayoutParameters{});
    const std::optional<std::int32_t> count = outcome.count;
    const FabricationModel holes =
        fabricationModelOf(options.arrangement, std::move(outcome), failure);

    // What the run produced up to an error is written all the same, each output whatever
    // became of the others.
    sinks.commitFiles(failures);
    if (!options.reportFile.empty())
        failures.attempt(options.reportFile, [&] {
            cli::writeRunReport(options.reportFile, parameters, separator, sinks.keptRings(),
                                sinks.keptCoordinates());
        });
    cli::writeFabricationFiles(options.fabrication, holes, sinks.image(), failures);
    cli::writeTemplateFile(options.drillingTemplate, holes, options.fabrication.unit, failures);
    cli::writeGcodeFile(options.drillProgram, holes, options.fabrication.unit, failures);

    if (toStandardOutput) {
        if (const auto problem = writeStandardOutput(
                sinks.keptRings(), sinks.keptCoordinates(),
                count ? std::optional<std::string>(countCaption(*count)) : std::nullopt))
            failures.add(withClosingPeriod(*problem));
    }
    return failures.report();
}

int run(const cli::Options& options, unsigned threads)
{
    if (!options.openedReport.empty())
        return convert(options);
    const std::string separator =
        options.decimalSeparator.value_or(systemDecimalSeparator().toStdString());
    // A table file would write the system's separator as "?": nothing is written instead.
    if (const auto why = cli::tableSeparatorProblem(options, separator)) {
        std::cerr << withVisibleControls("Le séparateur décimal de la langue du système, « " +
                                         separator + " », ne peut pas servir : " + *why +
                                         " ; choisir un autre séparateur avec --separateur.")
                  << '\n';
        return 1;
    }
    if (options.search.enabled)
        return cli::runSearch(options, separator, threads);
    if (options.search.holes)
        return cli::runSmallestPlate(options, separator, threads);
    return runLayouts(options, separator, threads);
}

int start(unsigned threads, const std::vector<std::string>& arguments)
{
    const auto parsed =
        cli::parseOptions(arguments, systemDecimalSeparator().toStdString());
    if (const auto* problem = std::get_if<cli::UsageProblem>(&parsed)) {
        std::cerr << "cercles-cli : " << withVisibleControls(problem->text) << '\n'
                  << cli::kUsage;
        return 2;
    }
    const cli::Options& options = std::get<cli::Options>(parsed);
    switch (options.request) {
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
    return run(options, threads);
}

// The last guard: an allocation that fails in a library frame that may not throw (Qt's
// painter ends its document in its destructor, while an earlier failure unwinds) ends the run
// as any failed allocation does. Nothing is allocated here; the files not committed are left
// as they were, as after any failed run.
[[noreturn]] void endOnFailedAllocation()
{
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            const std::string_view message = messages::kOutOfMemory;
            if (::write(STDERR_FILENO, message.data(), message.size()) >= 0)
                (void)::write(STDERR_FILENO, "\n", 1);
            ::_exit(1);
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    std::set_terminate(endOnFailedAllocation);
    // Whatever escapes a run (a failed allocation on a huge plate, say) ends it with the
    // user's message and status 1; the files not yet committed are left as they were.
    try {
        const cli::ThreadBudget threads;
        int status = 1;
        {
            const cli::GuiApplicationScope application;
            const std::vector<std::string> arguments(argv + 1, argv + argc);
            status = threads.run([&] { return start(threads.threads(), arguments); });
        }
        // Out of memory, the thread pool's own teardown may fail in turn, where it cannot
        // throw: the run is over and told, so the process ends without it.
        if (cli::memoryRanOut()) {
            std::fflush(nullptr);
            ::_exit(status);
        }
        return status;
    } catch (...) {
        const std::string message =
            withVisibleControls(cli::runFailure(std::current_exception()));
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
}
