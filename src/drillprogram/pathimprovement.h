#pragma once

#include "drillprogram/neighbourlists.h"
#include "drillprogram/tourpoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cercles::drill {

// Shortens the open path `order` (its first point stays first, its last is free) by 2-opt
// and Or-opt moves towards the points' near neighbours until none gains. A long path is cut
// into stretches of fixed length improved side by side, then again across the cuts, so the
// result depends on the points alone, never on the number of threads.
void improvePath(std::span<const TourPoint> points, const NeighbourLists& neighbours,
                 std::vector<std::int32_t>& order);

} // namespace cercles::drill
