#pragma once

#include "engine/layout.h"
#include "engine/layouttargets.h"
#include "fabrication/fabricationmessages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The plate and its holes as the workshop needs them, for the DXF, SVG and CSV exports.
namespace cercles {

// A fixing hole of a searched plate: its centre from the plate centre (Y upward) and its
// diameter.
struct FixingHole {
    double x = 0;
    double y = 0;
    double diameter = 0;
};

// The last layout run in fabrication terms.
struct FabricationModel {
    Arrangement arrangement = Arrangement::Concentric;
    // Laid out by the search for the most holes, not by `arrangement`: such a layout has
    // neither rings nor rows, so every hole's group is 0.
    bool searched = false;
    double plateDiameter = 0; // D
    double holeDiameter = 0;  // d, the same for every hole
    double gap = 0;           // e, for the titles that give the three lengths
    // In the coordinate table's order; the concentric centre hole comes first.
    std::vector<PlacedHole> holes;
    // A searched plate's margin M, central opening and fixing holes, cut besides the LED
    // holes.
    std::optional<double> margin;
    std::optional<double> openingDiameter;
    std::vector<FixingHole> fixings;
    // Empty when the model can be exported; otherwise why not, as the user reads it.
    std::string problem{messages::kNoRunYet};

    bool exportable() const { return problem.empty(); }
};

// The model of a run from its outcome: the plate and the holes of a run that completed
// (exportable unless its geometry is not a plate), or, for a run that stopped at an error,
// no holes and why nothing can be exported, `failure` being the error's message.
FabricationModel fabricationModelOf(Arrangement arrangement, LayoutOutcome outcome,
                                    std::string_view failure = {});

// The unit the exported files declare. The numbers are the lengths as typed, never
// converted: the program knows no unit, so this says which one the user meant.
enum class LengthUnit { Millimetre, Inch };

// "mm" and "in".
std::string_view unitSymbol(LengthUnit unit);

// A length for an export file: "." as the decimal separator whatever the locale, fixed
// notation, rounded to ten decimals (so well within 1e-6 of the unit), trailing zeros
// dropped but one decimal kept ("13.0", "-6.5", "11.2583302492"), and no "-0.0".
std::string lengthText(double value);
void appendLength(std::string& out, double value);

// Half the side of the square around the plate centre that holds the plate and every hole.
double halfExtent(const FabricationModel& model);

// Raises Error with the model's problem when it cannot be exported.
void requireExportable(const FabricationModel& model);

} // namespace cercles
