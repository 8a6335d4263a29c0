#include "fabrication/fabrication.h"

#include "engine/error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace cercles {

FabricationCollector::FabricationCollector()
{
    model_.problem = kNoRunYet;
}

void FabricationCollector::begin(Arrangement arrangement)
{
    model_ = FabricationModel{};
    model_.arrangement = arrangement;
    // Until the run says it completed, nothing of it may be exported.
    model_.problem = kNoRunYet;
}

void FabricationCollector::plate(const LayoutParameters& parameters)
{
    model_.plateDiameter = parameters.outerDiameter;
    model_.holeDiameter = parameters.holeDiameter;
    model_.gap = parameters.gap;
    model_.holes.clear();
}

void FabricationCollector::hole(const PlacedHole& hole)
{
    FabricationHole placed{hole.number, hole.group, hole.x, hole.y};
    if (model_.arrangement == Arrangement::Honeycomb) {
        // The layout reports both rows of a mirrored pair with the same index; the lower one
        // is the one below the centre line.
        if (placed.y < 0)
            placed.group = -placed.group;
        model_.holes.push_back(placed);
        return;
    }
    // The concentric run draws its centre hole last, but it is hole 0.
    if (placed.number == 0)
        model_.holes.insert(model_.holes.begin(), placed);
    else
        model_.holes.push_back(placed);
}

void FabricationCollector::finish()
{
    if (model_.plateDiameter > 0 && model_.holeDiameter > 0)
        model_.problem.clear();
    else
        model_.problem = kNotAPlate;
}

void FabricationCollector::fail(std::string_view errorMessage)
{
    model_.holes.clear();
    model_.problem.assign(kRunFailedPrefix);
    model_.problem += errorMessage;
    model_.problem += kRunFailedSuffix;
}

void runLayoutCollecting(Arrangement arrangement, const LayoutInput& input,
                         LayoutTargets targets, FabricationCollector& collector)
{
    targets.holes = &collector;
    collector.begin(arrangement);
    try {
        runLayout(arrangement, input, targets);
    } catch (const std::exception& error) {
        collector.fail(error.what());
        throw;
    } catch (...) {
        collector.fail("erreur inconnue");
        throw;
    }
    collector.finish();
}

std::string_view unitSymbol(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? "in" : "mm";
}

void appendLength(std::string& out, double value)
{
    if (!std::isfinite(value))
        throw Error("Longueur impossible à écrire");
    // Enough for any double in fixed notation with ten decimals.
    std::array<char, 340> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            value, std::chars_format::fixed, 10);
    if (error != std::errc{})
        throw Error("Longueur impossible à écrire");
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    // "13.0000000000" becomes "13.0".
    const std::size_t point = text.find('.');
    std::size_t last = text.find_last_not_of('0');
    if (last == point)
        ++last;
    text = text.substr(0, last + 1);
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
    for (const FabricationHole& hole : model.holes)
        extent = std::max({extent, std::abs(hole.x) + radius, std::abs(hole.y) + radius});
    return extent;
}

void requireExportable(const FabricationModel& model)
{
    if (!model.exportable())
        throw Error(model.problem);
}

} // namespace cercles
