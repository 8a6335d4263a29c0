/*
 * Reads the three typed lengths into a plate, in the order outer diameter, hole diameter, gap, so
 * the first unreadable one decides the error.
 */
#include "searchtexts.h"

#include "engine/decimalparser.h"
#include "engine/error.h"
#include "engine/extended.h"

namespace cercles {

packing::Plate parsePlate(const SearchTexts& texts)
{
    const std::string_view separator = texts.decimalSeparator;
    packing::Plate plate;
    plate.plateDiameter = fp::store(parseDecimal(texts.outerDiameter, separator));
    plate.holeDiameter = fp::store(parseDecimal(texts.holeDiameter, separator));
    plate.gap = fp::store(parseDecimal(texts.gap, separator));
    // A negative gap alone passes: 3 and -2 give a pitch of 1, while 3 and -3 are refused.
    if (!(fp::widen(plate.holeDiameter) + fp::widen(plate.gap) > 0))
        throw Error("Le diamètre du trou plus l'espace entre 2 trous doit être positif");
    return plate;
}

} // namespace cercles
