#include "smallestplatesearch.h"

#include "engine/decimalparser.h"
#include "engine/extended.h"
#include "engine/numbertext.h"

#include <cstdio>

namespace cercles {

namespace {

// The plate's diameter is rounded up to these, as the search rounds it.
constexpr int kDiameterDecimals = 6;

} // namespace

SearchedLayout searchSmallestPlate(
    const SmallestPlateTexts& texts, const packing::SearchLimits& limits,
    const std::function<void(const packing::SmallestPlateProgress&)>& progress,
    const std::atomic<bool>* stop)
{
    const std::string_view separator = texts.decimalSeparator;
    packing::SmallestPlateRequest request;
    request.holes = texts.holes;
    request.holeDiameter = fp::store(parseDecimal(texts.holeDiameter, separator));
    request.gap = fp::store(parseDecimal(texts.gap, separator));
    request.margin = fp::store(parseDecimal(texts.margin, separator));
    request.decimals = kDiameterDecimals;

    packing::SmallestPlateResult result = packing::findSmallestPlate(request, limits, progress, stop);
    SearchedLayout layout;
    layout.plate = {result.plateDiameter, request.holeDiameter, request.gap};
    // The drawing's caption and the exports name the margin the holes were kept from the rim.
    layout.plate.features.margin = request.margin;
    layout.secondsToBest = result.secondsToBest;
    layout.holes = std::move(result.holes);
    numberFromTheCentre(layout.holes, request.holeDiameter + request.gap);
    return layout;
}

std::string plateDiameterText(double diameter, std::string_view decimalSeparator)
{
    // Already rounded up to these decimals: printed as it is, never rounded down.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", kDiameterDecimals, diameter);
    std::string text;
    for (const char* c = digits; *c; ++c) {
        if (*c == '.')
            text += decimalSeparator;
        else
            text += *c;
    }
    return text;
}

std::string smallestPlateLine(const SearchedLayout& layout, std::string_view decimalSeparator)
{
    std::string line = countCaption(static_cast<std::int64_t>(layout.holes.size()));
    line += ", plaque \u00d8 ";
    line += plateDiameterText(layout.plate.plateDiameter, decimalSeparator);
    return line;
}

} // namespace cercles
