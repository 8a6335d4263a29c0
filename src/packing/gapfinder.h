#pragma once

#include "packing/cellgrid.h"
#include "packing/shapepenalty.h"

#include <cstddef>
#include <vector>

namespace cercles::packing {

struct Gap {
    double x = 0;
    double y = 0;
    double clearance = 0; // distance to the nearest centre
};

// The widest gaps between unit circles whose centres lie within `centreLimit` of the
// origin: points of a fine triangular mesh over the allowed disc, farthest from every centre
// (`skip` aside), widest first, at most `count`, at least one diameter from one another.
// `within`, when its clearance is positive, keeps the search to the disc of that radius
// around it; `shape`, when given, keeps it off the opening and the fixing holes.
std::vector<Gap> widestGaps(const std::vector<double>& xy, double centreLimit, std::size_t count,
                            std::size_t skip = static_cast<std::size_t>(-1),
                            const Gap& within = {}, const UnitShape* shape = nullptr);

} // namespace cercles::packing
