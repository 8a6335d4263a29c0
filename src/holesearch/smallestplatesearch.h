#pragma once

#include "searchedlayout.h"

#include "packing/smallestplate.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cercles {

// The question the other way round: N holes of the typed d and e (and margin), and the
// smallest plate that holds them.
struct SmallestPlateTexts {
    std::size_t holes = 0;
    std::string holeDiameter;
    std::string gap;
    std::string margin = "0";
    std::string decimalSeparator = ",";
};

// Reads the texts as the arrangements read lengths and searches within `limits`; the result's
// plate is the smallest found (its diameter rounded up as packing::findSmallestPlate rounds
// it), its holes numbered as the other searches number theirs. The counts of the
// arrangements and the lattice stay empty. Raises Error on texts that do not read as lengths,
// a zero or negative d + e, a negative margin and a count out of range.
SearchedLayout searchSmallestPlate(
    const SmallestPlateTexts& texts, const packing::SearchLimits& limits,
    const std::function<void(const packing::SmallestPlateProgress&)>& progress = {},
    const std::atomic<bool>* stop = nullptr);

// Said when the plate has an opening or fixing holes: the smallest plate is sought for a plain
// disc, with its margin at most.
inline constexpr std::string_view kSmallestPlateIsPlain =
    "La plus petite plaque se cherche sur une plaque pleine : videz l'ouverture centrale et les "
    "fixations";

// A plate diameter as the smallest-plate search gives it: six decimals (it is already rounded
// up to them), in the run's decimal separator.
std::string plateDiameterText(double diameter, std::string_view decimalSeparator);

// "120 trous, plaque Ø 35,123457": the plate's diameter in the run's decimal separator,
// with the digits it was rounded up to.
std::string smallestPlateLine(const SearchedLayout& layout, std::string_view decimalSeparator);

} // namespace cercles
