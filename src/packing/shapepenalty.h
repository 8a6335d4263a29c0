#pragma once

#include "packing/plateshape.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace cercles::packing {

// The opening and the fixing holes in the search's units (unit circles): centres kept at
// least `innerLimit` from the origin and each obstacle's clearance from its centre.
struct UnitShape {
    std::optional<double> innerLimit;
    std::vector<Obstacle> obstacles;
    // Every obstacle centre lies at this distance from the origin, give or take `spread`:
    // most circles are then dismissed without a look at each obstacle.
    double obstacleCircle = 0;
    double spread = 0;

    bool allows(double x, double y) const;
};

// The plate's shape scaled by 1 / halfPitch, its limits moved `margin` further into the
// forbidden side (where the repair aims).
UnitShape unitShape(const PlateShape& shape, double halfPitch, double margin);

// The sum of the squared overlaps of circles with the opening and the obstacles, for the
// `count` circles at xy (interleaved x, y); when given, the gradient is added to `gradient`
// and each circle's share to `shares`.
double shapePenalty(const UnitShape& shape, const double* xy, std::size_t count,
                    double* gradient, double* shares);

} // namespace cercles::packing
