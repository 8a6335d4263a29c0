#include "packing/platescale.h"

#include "engine/error.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

double layoutTolerance(const Plate& plate)
{
    const double pitch = std::abs(plate.holeDiameter + plate.gap);
    return std::isfinite(pitch) ? std::max(kTolerance, kRelativeTolerance * pitch) : kTolerance;
}

PlateScale plateScale(const Plate& plate)
{
    if (!std::isfinite(plate.plateDiameter) || !std::isfinite(plate.holeDiameter) ||
        !std::isfinite(plate.gap))
        throw Error("Les longueurs doivent être des nombres finis");
    const double pitch = plate.holeDiameter + plate.gap;
    if (!(pitch > 0))
        throw Error("Le diamètre des trous plus l'écart doit être strictement positif");
    if (pitch < kSmallestPitch)
        throw Error("Le diamètre des trous plus l'écart est trop petit pour les dix décimales "
                    "des exports");
    PlateScale scale;
    scale.halfPitch = pitch / 2;
    scale.ratio = (plate.plateDiameter + plate.gap) / pitch;
    // The margin keeps the centres that much further in: the disc of D - 2M.
    scale.centreLimit = scale.ratio - 1 - plate.features.margin / scale.halfPitch;
    scale.tolerance = layoutTolerance(plate);
    return scale;
}

} // namespace cercles::packing
