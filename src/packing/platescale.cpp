#include "packing/platescale.h"

#include "engine/error.h"

#include <cmath>

namespace cercles::packing {

PlateScale plateScale(const Plate& plate)
{
    if (!std::isfinite(plate.plateDiameter) || !std::isfinite(plate.holeDiameter) ||
        !std::isfinite(plate.gap))
        throw Error("Les longueurs doivent être des nombres finis");
    const double pitch = plate.holeDiameter + plate.gap;
    if (!(pitch > 0))
        throw Error("Le diamètre des trous plus l'écart doit être strictement positif");
    PlateScale scale;
    scale.halfPitch = pitch / 2;
    scale.ratio = (plate.plateDiameter + plate.gap) / pitch;
    scale.centreLimit = scale.ratio - 1;
    return scale;
}

} // namespace cercles::packing
