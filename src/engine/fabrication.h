#pragma once

#include "layout.h"
#include "layouttargets.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The plate and its holes as the workshop needs them, for the DXF, SVG and CSV exports.
namespace cercles {

// One hole of the model: its centre in units of length from the plate centre, X to the
// right and Y upward (the CAD convention), at full double precision.
struct FabricationHole {
    // As in the coordinate table: a hole's number is its line in the table (1 for the first
    // line under the header). The concentric centre hole, which has no line, is hole 0.
    std::int32_t number = 0;
    // Concentric: the ring, 0 for the centre hole. Honeycomb: the row counted from the centre
    // row, positive above it and negative below, so that the two rows of a mirrored pair
    // keep apart (the coordinate table gives both the same positive Y).
    std::int32_t group = 0;
    double x = 0;
    double y = 0;
};

// The last layout run in fabrication terms.
struct FabricationModel {
    Arrangement arrangement = Arrangement::Concentric;
    // Laid out by the search for the most holes, not by `arrangement`: such a layout has
    // neither rings nor rows, so every hole's group is 0.
    bool searched = false;
    double plateDiameter = 0; // D
    double holeDiameter = 0;  // d, the same for every hole
    // In the coordinate table's order; the concentric centre hole comes first.
    std::vector<FabricationHole> holes;
    // Empty when the model can be exported; otherwise why not, as the user reads it.
    std::string problem;

    bool exportable() const { return problem.empty(); }
};

inline constexpr std::string_view kNoRunYet =
    "Rien n'est exporté : aucun calcul n'a encore été fait";
// Followed by the run's own error message.
inline constexpr std::string_view kRunFailedPrefix =
    "Rien n'est exporté : le dernier calcul s'est arrêté sur l'erreur « ";
inline constexpr std::string_view kRunFailedSuffix = " »";
inline constexpr std::string_view kNotAPlate =
    "Rien n'est exporté : le diamètre de la plaque et celui des trous doivent être positifs";

// Collects the plate and the holes of a run as the layout reports them. A run must be framed
// by begin() and then finish() or fail(); runLayoutCollecting() does both.
class FabricationCollector final : public HoleObserver {
public:
    FabricationCollector();

    // A run starts: what the previous run left is forgotten.
    void begin(Arrangement arrangement);
    void plate(const LayoutParameters& parameters) override;
    void hole(const PlacedHole& hole) override;
    // The run completed: the model becomes exportable unless its geometry is not a plate.
    void finish();
    // The run stopped at an error, whose message says why nothing can be exported.
    void fail(std::string_view errorMessage);

    const FabricationModel& model() const { return model_; }

private:
    FabricationModel model_;
};

// Runs the layout with `collector` attached to `targets`, framing the run for it. The run's
// error, if any, still propagates to the caller.
void runLayoutCollecting(Arrangement arrangement, const LayoutInput& input,
                         LayoutTargets targets, FabricationCollector& collector);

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
