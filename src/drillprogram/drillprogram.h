#pragma once

#include "drillprogram/drillparameters.h"
#include "fabrication/chunkedtext.h"
#include "fabrication/fabrication.h"

#include <span>
#include <string>
#include <vector>

namespace cercles::drill {

// A hole of a set drilled with its own tool, after the layout's holes (fixing holes).
struct ExtraHole {
    double x = 0; // from the plate centre, X to the right and Y upward
    double y = 0;
    double diameter = 0;
};

// The model's fixing holes, the set drilled after the layout's holes with their own tool.
std::vector<ExtraHole> fixingHoles(const FabricationModel& model);

// The rapid rate the estimated run time counts, per minute in the program's unit.
inline constexpr double kRapidMillimetresPerMinute = 2500;
inline constexpr double kRapidInchesPerMinute = 100;

// The model's holes as a drilling program in G-code (ASCII, one block a line): a header of
// comments (the lengths, the arrangement, the count, the tool, the unit, the origin, the
// parameters, the tour's length and an estimated run time), G21 or G20, G90, G17, the safe
// height, the spindle; each hole in a short tour from the hole nearest the origin, drilled
// with explicit moves or a canned cycle (G81, G83 when pecking, G98, G80); then `extra`,
// if any, in a tour of its own after a stop for the tool change (M5, M0); then the spindle
// off, the safe height, the origin and M30. Coordinates at 4 decimals in millimetres, 5 in
// inches. Raises Error, before writing anything, when the model cannot be exported, the
// parameters make no program, or a hole's length is not a number (an extra hole's diameter
// not above zero included).
void writeDrillProgram(const FabricationModel& model, std::span<const ExtraHole> extra,
                       const DrillParameters& parameters, LengthUnit unit,
                       const ByteWriter& writer);

// The program streamed into `path`, which it replaces only once complete.
void writeDrillProgramFile(const std::string& path, const FabricationModel& model,
                           std::span<const ExtraHole> extra, const DrillParameters& parameters,
                           LengthUnit unit);

// The name of the model's arrangement as the program's header gives it (ASCII).
std::string arrangementComment(const FabricationModel& model);

} // namespace cercles::drill
