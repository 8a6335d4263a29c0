/*
 * Converts a plate and its hole centres from real lengths into units of half the pitch, refusing
 * unusable lengths before anything is divided by the pitch.
 */
#include "packing/platescale.h"

#include "engine/error.h"
#include "packing/packingmessages.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cercles::packing {

double layoutTolerance(const Plate& plate)
{
    const double pitch = std::abs(plate.holeDiameter + plate.gap);
    // The absolute floor holds up to a pitch of 1; a pitch of 50 gives 5e-8. A pitch that is not
    // finite gets the floor instead of an error.
    return std::isfinite(pitch) ? std::max(kTolerance, kRelativeTolerance * pitch) : kTolerance;
}

PlateScale plateScale(const Plate& plate)
{
    if (!std::isfinite(plate.plateDiameter) || !std::isfinite(plate.holeDiameter) ||
        !std::isfinite(plate.gap))
        throw Error(std::string(messages::kSearchLengthsNotFinite));
    const double pitch = plate.holeDiameter + plate.gap;
    if (!(pitch > 0))
        throw Error(std::string(messages::kSearchPitchNotPositive));
    if (pitch < kSmallestPitch)
        throw Error(std::string(messages::kSearchPitchTooSmall));
    PlateScale scale;
    scale.halfPitch = pitch / 2;
    // With D = 100, d = 8, e = 2 and M = 5, halfPitch is 5, ratio 10.2 and centreLimit 8.2, which
    // is 41 in real length.
    scale.ratio = (plate.plateDiameter + plate.gap) / pitch;
    // The margin keeps the centres that much further in: the disc of D - 2M.
    scale.centreLimit = scale.ratio - 1 - plate.features.margin / scale.halfPitch;
    scale.tolerance = layoutTolerance(plate);
    return scale;
}

std::vector<double> unitLayout(const std::vector<Centre>& holes, double halfPitch)
{
    std::vector<double> xy;
    xy.reserve(2 * holes.size());
    for (const Centre& hole : holes) {
        xy.push_back(hole.x / halfPitch);
        xy.push_back(hole.y / halfPitch);
    }
    return xy;
}

} // namespace cercles::packing
