#pragma once

#include "fabrication/fabrication.h"

#include <string>
#include <string_view>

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

// Applies one of the options above (--dxf, --svg, --csv, --image, --unite); false, with the
// reason in `problem`, when the value does not fit.
bool setFabricationOption(FabricationFiles& files, std::string_view name,
                          const std::string& value, std::string& problem);

} // namespace cercles::cli
