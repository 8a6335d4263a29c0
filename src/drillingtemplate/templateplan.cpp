/*
 * Turns a fabrication model into a TemplatePlan, converting its lengths to millimetres, choosing
 * the sheets and listing the holes each sheet shows. The order of the steps matters: the scale
 * comes first, the axis length decides the sheets, and the holes can only be dealt out once the
 * grid is known.
 */
#include "templateplan.h"

#include "holemarks.h"

#include "engine/error.h"
#include "drillingtemplate/templatemessages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cercles::drilling {

namespace {

// The first and last of `count` tiles of `size`, `step` apart from `start`, that meet the
// interval [low, high]; false when none does.
bool tilesMeeting(double low, double high, double start, double size, double step,
                  std::size_t count, std::size_t& first, std::size_t& last)
{
    // Tile k spans start + k * step to that plus size. With tiles of 190 from -270 by steps of
    // 175, the interval from -92 to -88 lies in an overlap and gives tiles 0 and 1.
    const double from = std::max(0.0, std::ceil((low - start - size) / step));
    const double to = std::min(static_cast<double>(count) - 1, std::floor((high - start) / step));
    // An interval wholly before or after the tiles leaves from above to. This is tested before the
    // casts, as a negative value has no valid conversion to std::size_t.
    if (!(from <= to))
        return false;
    first = static_cast<std::size_t>(from);
    last = static_cast<std::size_t>(to);
    return true;
}

} // namespace

Point TemplatePlan::holeCentre(std::uint32_t index) const
{
    const auto& hole = model->holes[index];
    return {hole.x * mmPerUnit, hole.y * mmPerUnit};
}

TemplatePlan planTemplate(const FabricationModel& model, LengthUnit unit, Paper paper,
                          std::string_view arrangement)
{
    requireExportable(model);
    // Holes are indexed with 32 bits in holesBySheet and in the loop below.
    if (model.holes.size() > std::numeric_limits<std::uint32_t>::max())
        throw Error(std::string(messages::kTemplateTooManyHoles));
    TemplatePlan plan;
    plan.model = &model;
    plan.mmPerUnit = millimetresPer(unit);
    plan.plateRadiusMm = model.plateDiameter / 2 * plan.mmPerUnit;
    plan.holeRadiusMm = model.holeDiameter / 2 * plan.mmPerUnit;
    // The second length is the hole's diameter plus the gap.
    plan.crossHalfMm = crossHalfLengthMm(model.holeDiameter * plan.mmPerUnit,
                                         (model.holeDiameter + model.gap) * plan.mmPerUnit);
    // A half extent of 192 mm gives axes of 200 mm, and sheets that cover a square of 400.
    plan.axisHalfLengthMm = halfExtent(model) * plan.mmPerUnit + kAxisOverhangMm;
    plan.sheets = planSheets(2 * plan.axisHalfLengthMm, paper);
    plan.title = titleLine(model, unit, arrangement);
    plan.bar = scaleBar(unit);

    std::int32_t largest = 0;
    for (const auto& hole : model.holes)
        largest = std::max(largest, hole.number);
    // Starting from 0 gives a model without holes one digit.
    plan.numberDigits = static_cast<int>(std::to_string(largest).size());

    const SheetPlan& sheets = plan.sheets;
    plan.holesBySheet.resize(sheets.sheetCount());
    // Whichever reaches farther, the outline or the cross, decides which sheets show the hole.
    const double reach = std::max(plan.holeRadiusMm, plan.crossHalfMm);
    for (std::uint32_t index = 0; index < model.holes.size(); ++index) {
        const Point centre = plan.holeCentre(index);
        std::size_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
        // Rows count downward from the top: in their terms a point lies at gridTop - y.
        if (!tilesMeeting(centre.x - reach, centre.x + reach, sheets.gridLeftMm,
                          sheets.window.width, sheets.columnStepMm(), sheets.columns,
                          firstColumn, lastColumn) ||
            !tilesMeeting(sheets.gridTopMm - centre.y - reach,
                          sheets.gridTopMm - centre.y + reach, 0, sheets.window.height,
                          sheets.rowStepMm(), sheets.rows, firstRow, lastRow))
            continue;
        // A hole in an overlap is listed on each sheet that shows it, four where the corners of
        // four sheets meet. The index is the inverse of SheetPlan's row() and column().
        for (std::size_t row = firstRow; row <= lastRow; ++row)
            for (std::size_t column = firstColumn; column <= lastColumn; ++column)
                plan.holesBySheet[row * sheets.columns + column].push_back(index);
    }
    return plan;
}

} // namespace cercles::drilling
