#pragma once

#include "canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cercles {

// A table pane as a layout run sees it.
class TextTable {
public:
    virtual ~TextTable() = default;
    virtual void clear() = 0;
    virtual void appendLine(std::string_view line) = 0;
};

// The three lengths of a run as parsed; the report prints those of the last run that parsed
// all of them.
struct LayoutParameters {
    double outerDiameter = 0; // D
    double holeDiameter = 0;  // d
    double gap = 0;           // e

    bool operator==(const LayoutParameters&) const = default;
};

// One placed hole in the workshop's terms: its centre in units of length from the plate
// centre, X to the right and Y upward, computed from the run's own values.
struct PlacedHole {
    // As in the coordinate table: a hole's number is its line in the table (1 for the first
    // line under the header). The concentric centre hole, which has no line, is hole 0.
    std::int32_t number = 0;
    // Concentric: the ring, 0 for the centre hole. Honeycomb: the row counted from the centre
    // row, positive above it and negative below, so that the two rows of a mirrored pair
    // keep apart (the coordinate table gives both the same positive Y).
    std::int32_t group = 0;
    double x = 0;
    double y = 0;

    bool operator==(const PlacedHole&) const = default;
};

// What a run draws and writes on: the plate canvas, the ring table (M1) and the coordinate
// table (M2).
struct LayoutTargets {
    Canvas& canvas;
    TextTable& rings;
    TextTable& coordinates;
};

// What a run reads: the three field texts as typed, the decimal separator and the hole
// colour; and whether its caller wants the holes handed back.
struct LayoutInput {
    std::string_view outerDiameter;
    std::string_view holeDiameter;
    std::string_view gap;
    std::string_view decimalSeparator = ",";
    Colour holeColour = kRed;
    bool collectHoles = false;
};

// What a run hands back, owned by its caller and filled as the run goes, so that what was
// known before an error survives it. A run starts by emptying it.
struct LayoutOutcome {
    // Set once all three lengths have parsed.
    std::optional<LayoutParameters> parameters;
    // The hole count, set when the run completes.
    std::optional<std::int32_t> count;
    // Only when the input asks for them: the holes in the coordinate table's order, the
    // concentric centre hole first once the run has drawn it.
    std::vector<PlacedHole> holes;
};

} // namespace cercles
