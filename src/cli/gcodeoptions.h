#pragma once

#include "drillprogram/drillparameters.h"
#include "fabrication/fabrication.h"

#include <optional>
#include <string>
#include <string_view>

namespace cercles::cli {

// The drilling program the command line asks for; an empty path asks for none. The lengths
// given are in the exports' unit (--unite); those not given take that unit's defaults.
struct GcodeFile {
    std::string path;                           // --gcode
    std::optional<double> depth;                // --profondeur
    std::optional<double> safeHeight;           // --securite
    std::optional<double> retractHeight;        // --degagement
    std::optional<double> plungeFeed;           // --avance
    std::optional<double> spindleSpeed;         // --broche
    std::optional<double> peck;                 // --debourrage
    std::optional<drill::DrillCycle> cycle;     // --cycle
    std::optional<drill::ProgramOrigin> origin; // --origine

    // The parameters for the program, the unit's defaults where none was given.
    drill::DrillParameters parameters(LengthUnit unit) const;
    // Whether any option other than --gcode was given.
    bool anyParameter() const;
};

// Whether `name` is one of the options above, all of which take a value.
bool isGcodeOption(std::string_view name);

// Applies one of them; false, with the reason in `problem`, when the value does not fit.
bool setGcodeOption(GcodeFile& file, std::string_view name, const std::string& value,
                    std::string& problem);

// Once every option is read: false, with the reason in `problem`, for parameters without
// --gcode or parameters that make no program.
bool checkGcodeOptions(const GcodeFile& file, LengthUnit unit, std::string& problem);

} // namespace cercles::cli
