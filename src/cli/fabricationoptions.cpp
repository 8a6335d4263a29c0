#include "fabricationoptions.h"

namespace cercles::cli {

bool setFabricationOption(FabricationFiles& files, std::string_view name,
                          const std::string& value, std::string& problem)
{
    if (name == "--unite") {
        if (value == "mm")
            files.unit = LengthUnit::Millimetre;
        else if (value == "in")
            files.unit = LengthUnit::Inch;
        else {
            problem = "unité inconnue : " + value + " (mm ou in)";
            return false;
        }
        return true;
    }
    if (value.empty()) {
        problem = "l'option " + std::string(name) + " attend un nom de fichier";
        return false;
    }
    (name == "--dxf"   ? files.dxf
     : name == "--svg" ? files.svg
     : name == "--csv" ? files.csv
                       : files.image) = value;
    return true;
}

} // namespace cercles::cli
