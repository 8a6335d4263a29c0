#pragma once

#include "sheetplan.h"
#include "templatetexts.h"

#include "fabrication/fabrication.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Everything a drilling template shows, placed on its sheets, in millimetres on paper.
namespace cercles::drilling {

// How far the two axis lines reach beyond the plate and its holes, to line the sheet up
// with the plate's edge.
inline constexpr double kAxisOverhangMm = 8.0;

struct TemplatePlan {
    const FabricationModel* model = nullptr; // must outlive the plan
    double mmPerUnit = 1;
    double plateRadiusMm = 0;
    double holeRadiusMm = 0;
    double crossHalfMm = 0;
    double axisHalfLengthMm = 0; // from the centre to each end of an axis line
    int numberDigits = 1;        // of the largest hole number
    SheetPlan sheets;
    // For each sheet, the indices in model->holes of the holes whose outline or cross it
    // shows at least in part, in the model's order.
    std::vector<std::vector<std::uint32_t>> holesBySheet;
    std::string title;
    ScaleBar bar;

    // A hole's centre in millimetres from the plate centre, Y upward.
    Point holeCentre(std::uint32_t index) const;
};

// Plans the template of `model`, whose lengths are in `unit`, on `paper`. Raises Error when
// the model cannot be exported or the template would take more than kMaxSheets sheets.
TemplatePlan planTemplate(const FabricationModel& model, LengthUnit unit, Paper paper,
                          std::string_view arrangement);

} // namespace cercles::drilling
