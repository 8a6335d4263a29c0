#pragma once

#include "fabricationoptions.h"
#include "searchoptions.h"

#include "engine/canvas.h"
#include "engine/layout.h"

#include <optional>
#include <string>
#include <vector>

namespace cercles::cli {

// What the command line asks for.
struct Options {
    Arrangement arrangement = Arrangement::Concentric;
    std::optional<std::string> decimalSeparator; // the system locale's when absent
    Colour holeColour = kRed;
    std::string ringsFile;       // --anneaux
    std::string coordinatesFile; // --coordonnees
    std::string traceFile;       // --trace
    std::string reportFile;      // --rapport
    FabricationFiles fabrication;
    SearchOptions search; // --forme optimise and its budget
    std::string outerDiameter;
    std::string holeDiameter;
    std::string gap;
};

// The arguments after the program name; nothing when they do not fit the usage, with the
// reason in `problem`.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments,
                                    std::string& problem);

extern const char* const kUsage;

} // namespace cercles::cli
