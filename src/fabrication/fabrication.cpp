/*
 * Builds the fabrication model from a run's outcome and holds what the writers share: length
 * formatting, extent and the export check. The problem text doubles as the state: empty means
 * exportable, and requireExportable raises it as the error otherwise.
 */
#include "fabrication/fabrication.h"
#include "fabrication/fabricationmessages.h"

#include "engine/error.h"
#include "engine/exportdigits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace cercles {

FabricationModel fabricationModelOf(Arrangement arrangement, LayoutOutcome outcome,
                                    std::string_view failure)
{
    FabricationModel model;
    model.arrangement = arrangement;
    if (outcome.parameters) {
        model.plateDiameter = outcome.parameters->outerDiameter;
        model.holeDiameter = outcome.parameters->holeDiameter;
        model.gap = outcome.parameters->gap;
    }
    // A missing count marks a run that did not complete. The lengths copied above stay in the
    // model, but the holes do not.
    if (!outcome.count) {
        model.problem.assign(messages::kRunFailedPrefix);
        model.problem += failure;
        model.problem += messages::kRunFailedSuffix;
        return model;
    }
    model.holes = std::move(outcome.holes);
    // A new model starts with the "no run yet" problem, so it has to be cleared here to become
    // exportable.
    if (model.plateDiameter > 0 && model.holeDiameter > 0)
        model.problem.clear();
    else
        model.problem = messages::kNotAPlate;
    return model;
}

std::string_view unitSymbol(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? "in" : "mm";
}

void appendLength(std::string& out, double value)
{
    const std::optional<ExportDigits> digits = exportDigits(value);
    if (!digits)
        throw Error(std::string(messages::kLengthNotWritable));
    std::string_view text = digits->text();
    // "13.0000000000" becomes "13.0".
    const std::size_t point = text.find('.');
    // In "13.0000000000" the last character other than 0 is the point itself, so one more is kept:
    // "13.0". "6.5000000000" stops at the 5.
    std::size_t last = text.find_last_not_of('0');
    if (last == point)
        ++last;
    text = text.substr(0, last + 1);
    // A tiny negative value rounds to zero but keeps its sign.
    if (text == "-0.0")
        text = "0.0";
    out += text;
}

std::string lengthText(double value)
{
    std::string text;
    appendLength(text, value);
    return text;
}

double halfExtent(const FabricationModel& model)
{
    double extent = model.plateDiameter / 2;
    const double radius = model.holeDiameter / 2;
    // A hole can reach past the plate: with D = 100 and d = 5, a centre at x = 48 gives 50.5
    // instead of 50.
    for (const PlacedHole& hole : model.holes)
        extent = std::max({extent, std::abs(hole.x) + radius, std::abs(hole.y) + radius});
    return extent;
}

void requireExportable(const FabricationModel& model)
{
    if (!model.exportable())
        throw Error(model.problem);
}

} // namespace cercles
