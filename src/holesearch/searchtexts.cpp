#include "searchtexts.h"

#include "engine/decimalparser.h"
#include "engine/error.h"
#include "engine/extended.h"
#include "packing/packingmessages.h"

namespace cercles {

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
    return plate;
}

} // namespace cercles
