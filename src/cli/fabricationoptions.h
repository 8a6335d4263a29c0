#pragma once

#include "fabrication/fabrication.h"

#include <optional>
#include <string>

namespace cercles::cli {

// The fabrication files the command line asks for; an empty name asks for none.
struct FabricationFiles {
    std::string dxf;   // --dxf
    std::string svg;   // --svg
    std::string csv;   // --csv
    std::string image; // --image (PNG)
    LengthUnit unit = LengthUnit::Millimetre; // --unite

    bool any() const { return !dxf.empty() || !svg.empty() || !csv.empty() || !image.empty(); }
};

// Applies --unite; why the value does not fit, if it does not.
std::optional<std::string> setFabricationUnit(FabricationFiles& files, const std::string& value);

} // namespace cercles::cli
