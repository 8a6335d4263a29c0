#pragma once

#include "fabricationoptions.h"
#include "gcodeoptions.h"
#include "option.h"
#include "outputpaths.h"
#include "templateoptions.h"
#include "searchoptions.h"

#include "engine/canvas.h"
#include "engine/layout.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cercles::cli {

// What the command line asks for.
struct Options {
    enum class Request { Run, Help, Version };
    Request request = Request::Run; // --help and --version ask for nothing else
    Arrangement arrangement = Arrangement::Concentric;
    std::optional<std::string> decimalSeparator; // --separateur; the system locale's when absent
    Colour holeColour = kRed;
    std::string ringsFile;       // --anneaux
    std::string coordinatesFile; // --coordonnees
    std::string traceFile;       // --trace
    std::string reportFile;      // --rapport
    std::string openedReport;    // --ouvrir: converts a saved report instead of running
    FabricationFiles fabrication;
    TemplateFile drillingTemplate; // --gabarit, --papier
    GcodeFile drillProgram;        // --gcode and its parameters
    SearchOptions search; // --forme optimise, --trous, their budget and the plate's features
    std::string outerDiameter;
    std::string holeDiameter;
    std::string gap;

    // The files asked for, in the order they are written.
    std::vector<OutputFile> outputFiles;
};

// Why the command line does not fit the usage.
struct UsageProblem {
    std::string text;
};

// The arguments after the program name, read with `systemSeparator` as the decimal separator
// unless --separateur names another.
std::variant<Options, UsageProblem> parseOptions(const std::vector<std::string>& arguments,
                                                 std::string_view systemSeparator);

// Why the table files asked for (--anneaux, --coordonnees) cannot be written with
// `separator` as the decimal separator, if they cannot.
std::optional<std::string> tableSeparatorProblem(const Options& options,
                                                 std::string_view separator);

extern const char* const kUsage;
// What --help prints after the usage: every option, one a line.
extern const char* const kHelp;

} // namespace cercles::cli
