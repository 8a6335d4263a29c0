#pragma once

#include "packing/packing.h"

#include <vector>

namespace cercles::packing {

// The plate in the search's own units: unit circles (radius 1, the half pitch) whose centres
// stay within `centreLimit` of the origin. A real length is `halfPitch` of these.
struct PlateScale {
    double halfPitch = 0;   // (d + e) / 2
    double ratio = 0;       // (D + e) / (d + e)
    // ratio - 1 - M / halfPitch, may be negative when no hole fits
    double centreLimit = 0;
    double tolerance = 0;   // layoutTolerance(plate), in units of length
};

// Raises Error on a zero or negative d + e, on lengths that are not finite numbers and on a
// pitch too small for the exports' ten decimals (below kSmallestPitch).
PlateScale plateScale(const Plate& plate);

// The centres in the search's units, interleaved x, y.
std::vector<double> unitLayout(const std::vector<Centre>& holes, double halfPitch);

// The most holes this library lays out; beyond it the plate is refused.
inline constexpr double kMaxHoles = 2'000'000;

} // namespace cercles::packing
