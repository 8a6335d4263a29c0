#pragma once

#include "packing/packing.h"

#include <optional>
#include <string>

namespace cercles {

// The three lengths as typed and the decimal separator they are typed with, owned so that a
// search can take them to another thread.
struct SearchTexts {
    std::string outerDiameter;
    std::string holeDiameter;
    std::string gap;
    std::string decimalSeparator = ",";
    // The plate's features as typed, empty when absent: the margin M, the opening's diameter
    // DI, and the fixing holes as "n:DF:DP" or "n:DF:DP:A" (A in degrees).
    std::string margin{};
    std::string opening{};
    std::string fixings{};
};

// The lengths read as the arrangements read them (in the order D, d, e, with the same
// messages); raises Error as they do, and also when d + e is zero or negative, for which no
// two holes can be kept apart.
packing::Plate parsePlate(const SearchTexts& texts);

// The plate's features read from the texts and checked against the plate
// (packing::plateShape): the French reason they are refused, or nothing when they are
// acceptable or when the three lengths themselves do not read (parsePlate says why).
std::optional<std::string> featuresRefusal(const SearchTexts& texts);

} // namespace cercles
