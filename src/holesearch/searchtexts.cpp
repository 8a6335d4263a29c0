/*
 * Reads the typed texts into a plate and checks its features against it. parsePlate raises Error
 * at the first text or rule that fails; featuresRefusal runs the same steps in two stages, to tell
 * a fault of the features from one of the lengths. Both rely on packing::plateShape for the final
 * check.
 */
#include "searchtexts.h"

#include "engine/decimalparser.h"
#include "engine/error.h"
#include "engine/extended.h"
#include "packing/packingmessages.h"
#include "packing/plateshape.h"

#include <charconv>
#include <vector>

namespace cercles {

namespace {

// An empty text reads as 0, which is how an absent margin or opening is expressed; parsePlate
// calls parseDecimal directly for the three main lengths, so they do not get this default.
double length(const std::string& text, std::string_view separator)
{
    return text.empty() ? 0.0 : fp::store(parseDecimal(text, separator));
}

// Empty fields are kept and there is always at least one: "6:3:40" gives three parts, "6::40"
// three with an empty middle, and "6:3:40:" four with an empty last.
std::vector<std::string> fields(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon = text.find(':'); colon != std::string::npos;
         colon = text.find(':', start)) {
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "n:DF:DP[:A]", the numbers in the run's decimal separator.
packing::FixingCircle parseFixings(const std::string& text, std::string_view separator)
{
    const std::vector<std::string> parts = fields(text);
    if (parts.size() != 3 && parts.size() != 4)
        throw Error("Fixations attendues sous la forme n:DF:DP ou n:DF:DP:A : " + text);
    packing::FixingCircle fixings;
    const std::string& count = parts[0];
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(),
                                              fixings.count);
    // The end test demands that the whole field be digits: "6x" stops at the x and is refused, as
    // are "6,0" and a leading space. A number too large for the type comes back as an error code.
    if (count.empty() || error != std::errc{} || end != count.data() + count.size() ||
        fixings.count < 1 || fixings.count > 360)
        throw Error(std::string(messages::kFixingCountOutOfRange));
    fixings.diameter = length(parts[1], separator);
    fixings.circleDiameter = length(parts[2], separator);
    if (parts.size() == 4)
        fixings.angleDegrees = length(parts[3], separator);
    return fixings;
}

packing::PlateFeatures parseFeatures(const SearchTexts& texts)
{
    packing::PlateFeatures features;
    features.margin = length(texts.margin, texts.decimalSeparator);
    features.openingDiameter = length(texts.opening, texts.decimalSeparator);
    if (!texts.fixings.empty())
        features.fixings = parseFixings(texts.fixings, texts.decimalSeparator);
    return features;
}

} // namespace

std::optional<std::string> featuresRefusal(const SearchTexts& texts)
{
    packing::Plate plate;
    try {
        // With the features cleared, an Error from parsePlate can only concern the plain plate,
        // and is left for the caller's own parsePlate to report.
        SearchTexts bare = texts;
        bare.margin.clear();
        bare.opening.clear();
        bare.fixings.clear();
        plate = parsePlate(bare);
    } catch (const Error&) {
        return std::nullopt;
    }
    try {
        plate.features = parseFeatures(texts);
        // Called for the Error it may raise; the shape itself is dropped.
        packing::plateShape(plate);
    } catch (const Error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

packing::Plate parsePlate(const SearchTexts& texts)
{
    const std::string_view separator = texts.decimalSeparator;
    packing::Plate plate;
    plate.plateDiameter = fp::store(parseDecimal(texts.outerDiameter, separator));
    plate.holeDiameter = fp::store(parseDecimal(texts.holeDiameter, separator));
    plate.gap = fp::store(parseDecimal(texts.gap, separator));
    // Checked before the arrangements run as starts: with a negative pitch the concentric
    // one lays out rings up to its limit for nothing. The search's own words.
    if (!(fp::widen(plate.holeDiameter) + fp::widen(plate.gap) > 0))
        throw Error(std::string(messages::kSearchPitchNotPositive));
    // Features are read after the pitch check, so a bad pitch is reported ahead of a bad feature.
    plate.features = parseFeatures(texts);
    packing::plateShape(plate);
    return plate;
}

} // namespace cercles
