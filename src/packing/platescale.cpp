#include "packing/platescale.h"

#include "engine/error.h"
#include "packing/packingmessages.h"

#include <cmath>
#include <string>

namespace cercles::packing {

PlateScale plateScale(const Plate& plate)
{
    if (!std::isfinite(plate.plateDiameter) || !std::isfinite(plate.holeDiameter) ||
        !std::isfinite(plate.gap))
        throw Error(std::string(messages::kSearchLengthsNotFinite));
    const double pitch = plate.holeDiameter + plate.gap;
    if (!(pitch > 0))
        throw Error(std::string(messages::kSearchPitchNotPositive));
    PlateScale scale;
    scale.halfPitch = pitch / 2;
    scale.ratio = (plate.plateDiameter + plate.gap) / pitch;
    scale.centreLimit = scale.ratio - 1;
    return scale;
}

} // namespace cercles::packing
