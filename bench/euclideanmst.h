#pragma once

#include "drillprogram/tourpoint.h"

#include <span>

namespace cercles::bench {

// The exact length of the Euclidean minimum spanning tree of `points`: a lower bound on the
// length of any path through them. Borůvka's rounds, each component's shortest outgoing edge
// taken from the points' nearest-neighbour lists where those reach outside the component,
// and from a grid search bounded by the best found where they do not.
double euclideanMstLength(std::span<const drill::TourPoint> points);

} // namespace cercles::bench
