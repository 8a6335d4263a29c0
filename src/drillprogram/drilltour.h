#pragma once

#include "drillprogram/tourpoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cercles::drill {

// A short open path through every point, starting at the one nearest `origin` (the first
// of them on a tie): a permutation of the points' indices. It is the shortest of a few
// constructions (the points' own order, and walks through strips as high as the rows of a
// lattice of the points' spacing, across and along) after 2-opt and Or-opt improvement, so
// it is never longer than the points' own order from the same start. Uses every core on
// large sets; the same points always give the same path.
std::vector<std::int32_t> drillTour(std::span<const TourPoint> points, const TourPoint& origin);

// The index of the point nearest `origin`, the first on a tie; `points` must not be empty.
std::size_t nearestTo(std::span<const TourPoint> points, const TourPoint& origin);

} // namespace cercles::drill
