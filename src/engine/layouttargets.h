#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cercles {

// A table pane as a layout run sees it.
class TextTable {
public:
    virtual ~TextTable() = default;
    virtual void clear() = 0;
    virtual void appendLine(std::string_view line) = 0;
};

// The hole-count label.
class CountLabel {
public:
    virtual ~CountLabel() = default;
    virtual void setCaption(const std::string& caption) = 0;
};

// The three lengths of the last run that parsed all of them; the report prints them.
struct LayoutParameters {
    double outerDiameter = 0; // D
    double holeDiameter = 0;  // d
    double gap = 0;           // e
};

class ParameterStore {
public:
    virtual ~ParameterStore() = default;
    virtual void store(const LayoutParameters& parameters) = 0;
};

// One placed hole in the workshop's terms: its centre in units of length from the plate
// centre, X to the right and Y upward, computed from the run's own values.
struct PlacedHole {
    std::int32_t number = 0; // as in the coordinate table; 0 for the concentric centre hole
    std::int32_t group = 0;  // ring (concentric, 0 for the centre hole) or row (honeycomb)
    double x = 0;
    double y = 0;
};

// Optional listener for fabrication output; it sees the plate once the parameters are
// stored, then every hole as it is drawn.
class HoleObserver {
public:
    virtual ~HoleObserver() = default;
    virtual void plate(const LayoutParameters& parameters) = 0;
    virtual void hole(const PlacedHole& hole) = 0;
};

// Everything a layout run writes to, in one place so that a run can be recorded.
struct LayoutTargets {
    Canvas& canvas;
    TextTable& rings;       // the ring table (M1)
    TextTable& coordinates; // the coordinate table (M2)
    CountLabel& count;
    ParameterStore& parameters;
    HoleObserver* holes = nullptr;
};

// What a run reads: the three field texts as typed, the decimal separator and the hole
// colour.
struct LayoutInput {
    std::string_view outerDiameter;
    std::string_view holeDiameter;
    std::string_view gap;
    std::string_view decimalSeparator = ",";
    Colour holeColour = kRed;
};

} // namespace cercles
