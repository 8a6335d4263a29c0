#pragma once

#include "fabricationoptions.h"
#include "gcodeoptions.h"
#include "outputpaths.h"
#include "templateoptions.h"
#include "searchoptions.h"

#include "engine/canvas.h"
#include "engine/layout.h"

#include <optional>
#include <string>
#include <vector>

namespace cercles::cli {

// What the command line asks for.
struct Options {
    enum class Request { Run, Help, Version };
    Request request = Request::Run; // --help and --version ask for nothing else
    Arrangement arrangement = Arrangement::Concentric;
    std::optional<std::string> decimalSeparator; // the system locale's when absent
    Colour holeColour = kRed;
    std::string ringsFile;       // --anneaux
    std::string coordinatesFile; // --coordonnees
    std::string traceFile;       // --trace
    std::string reportFile;      // --rapport
    std::string openedReport;    // --ouvrir: converts a saved report instead of running
    FabricationFiles fabrication;
    TemplateFile drillingTemplate; // --gabarit, --papier
    GcodeFile drillProgram; // --gcode and its parameters
    SearchOptions search; // --forme optimise and its budget
    std::string outerDiameter;
    std::string holeDiameter;
    std::string gap;

    // The files asked for, in the order they are written.
    std::vector<OutputFile> outputFiles() const;
};

// The arguments after the program name; nothing when they do not fit the usage, with the
// reason in `problem`.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments,
                                    std::string& problem);

extern const char* const kUsage;
// What --help prints after the usage: every option, one a line.
extern const char* const kHelp;

} // namespace cercles::cli
