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

// Applies one of the parameters, its number read as the lengths are (with the run's decimal
// separator, an exponent allowed); why the value does not fit, if it does not.
std::optional<std::string> setGcodeOption(GcodeFile& file, std::string_view name,
                                          const std::string& value,
                                          std::string_view decimalSeparator);

// Once every option is read: parameters without --gcode, or parameters that make no program.
std::optional<std::string> gcodeOptionsProblem(const GcodeFile& file, LengthUnit unit);

} // namespace cercles::cli
