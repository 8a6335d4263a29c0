#pragma once

#include "drillprogram/tourpoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cercles::drill {

// Every point, as a closed walk through strips of the given height: up through the strips'
// halves on one side of the middle and back down through the other halves, each half-strip
// swept end to end. Strips are centred on `anchor`'s row (its Y, or its X for vertical
// strips), so on a lattice whose rows are that far apart each strip is one row and the
// walk steps from neighbour to neighbour almost everywhere.
std::vector<std::int32_t> stripCycle(std::span<const TourPoint> points, double height,
                                     bool vertical, const TourPoint& anchor);

} // namespace cercles::drill
