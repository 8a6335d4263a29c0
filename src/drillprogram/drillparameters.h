#pragma once

#include "fabrication/fabrication.h"

#include <optional>
#include <string>

namespace cercles::drill {

// How each hole is drilled: explicit moves that every controller reads, or the canned
// cycle G81 (G83 when pecking).
enum class DrillCycle { Explicit, Canned };

// Where X0 Y0 is: the plate centre, or the lower left corner of the plate's square.
enum class ProgramOrigin { Centre, Corner };

// The machining parameters, in the program's unit (per minute for the feed). Z = 0 is the
// top of the plate, heights are above it and the depth below it.
struct DrillParameters {
    double depth = 0;         // --profondeur
    double safeHeight = 0;    // --securite: travel between holes
    double retractHeight = 0; // --degagement: where the plunge at the feed starts
    double plungeFeed = 0;    // --avance
    double spindleSpeed = 0;  // --broche, revolutions per minute
    double peck = 0;          // --debourrage, 0 for one plunge
    DrillCycle cycle = DrillCycle::Explicit;
    ProgramOrigin origin = ProgramOrigin::Centre;

    bool operator==(const DrillParameters&) const = default;
};

// Defaults a maker accepts for a small drill in aluminium plate up to about 3 mm thick: 3.5
// deep (through, tip included), travel 5 above, plunge from 1 above at 100 per minute,
// 10,000 rpm, no pecking; the same in inches for LengthUnit::Inch.
DrillParameters defaultDrillParameters(LengthUnit unit);

// Why the parameters cannot make a program, as the user reads it, if they cannot: a depth,
// a feed or a speed that is not above zero, a height not above the plate or a safe height
// below the retract height, a negative peck.
std::optional<std::string> parameterProblem(const DrillParameters& parameters);

} // namespace cercles::drill
