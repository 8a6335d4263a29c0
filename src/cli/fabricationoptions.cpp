/*
 * Turns the unit's text into the enum by exact match; other text leaves the unit unchanged and
 * returns the message.
 */
#include "fabricationoptions.h"

namespace cercles::cli {

std::optional<std::string> setFabricationUnit(FabricationFiles& files, const std::string& value)
{
    if (value == "mm")
        files.unit = LengthUnit::Millimetre;
    else if (value == "in")
        files.unit = LengthUnit::Inch;
    else
        return "unité inconnue : " + value + " (mm ou in)";
    return std::nullopt;
}

} // namespace cercles::cli
