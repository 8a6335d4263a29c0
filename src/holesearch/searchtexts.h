#pragma once

#include "packing/packing.h"

#include <string>

namespace cercles {

// The three lengths as typed and the decimal separator they are typed with, owned so that a
// search can take them to another thread.
struct SearchTexts {
    std::string outerDiameter;
    std::string holeDiameter;
    std::string gap;
    std::string decimalSeparator = ",";
};

// The lengths read as the arrangements read them (in the order D, d, e, with the same
// messages); raises Error as they do, and also when d + e is zero or negative, for which no
// two holes can be kept apart.
packing::Plate parsePlate(const SearchTexts& texts);

} // namespace cercles
