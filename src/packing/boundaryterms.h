#pragma once

#include "packing/lanes.h"

#include <cstddef>

namespace cercles::packing {

struct BoundaryTerms {
    double value = 0;
    // The derivative of the value with respect to the limit.
    double limitSlope = 0;
};

// The squared distances past `limit` of the `count` centres at `xy` (interleaved x, y), their
// gradient written over `gradient` (zero for the centres within).
BoundaryTerms boundaryTerms(const double* xy, std::size_t count, double limit, double* gradient,
                            Lanes lanes = Lanes::Widest);

} // namespace cercles::packing
