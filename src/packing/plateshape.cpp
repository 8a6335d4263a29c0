#include "packing/plateshape.h"

#include "engine/error.h"

#include <cmath>
#include <numbers>

namespace cercles::packing {

namespace {

bool negative(double value)
{
    return !(value >= 0);
}

} // namespace

std::vector<Centre> fixingCentres(const FixingCircle& fixings)
{
    std::vector<Centre> centres;
    const double radius = fixings.circleDiameter / 2;
    for (int k = 0; k < fixings.count; ++k) {
        const double degrees = fixings.angleDegrees + 360.0 * k / fixings.count;
        const double angle = degrees * std::numbers::pi / 180;
        centres.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return centres;
}

bool allowsCentre(const PlateShape& shape, const Centre& centre, double tolerance)
{
    const double r = std::hypot(centre.x, centre.y);
    if (!(r <= shape.outerLimit + tolerance))
        return false;
    if (shape.innerLimit && r < *shape.innerLimit - tolerance)
        return false;
    for (const Obstacle& obstacle : shape.obstacles)
        if (std::hypot(centre.x - obstacle.centre.x, centre.y - obstacle.centre.y) <
            obstacle.clearance - tolerance)
            return false;
    return true;
}

bool hasFeatures(const PlateFeatures& features)
{
    return features.margin != 0 || features.openingDiameter != 0 || features.fixings;
}

PlateShape plateShape(const Plate& plate)
{
    const PlateFeatures& f = plate.features;
    const double tolerance = layoutTolerance(plate);
    if (!std::isfinite(f.margin) || !std::isfinite(f.openingDiameter))
        throw Error("Les longueurs doivent être des nombres finis");
    if (negative(f.margin))
        throw Error("La marge doit être positive ou nulle");
    if (negative(f.openingDiameter))
        throw Error("Le diamètre de l'ouverture centrale doit être positif ou nul");
    if (f.openingDiameter > 0 && f.openingDiameter >= plate.plateDiameter)
        throw Error("L'ouverture centrale doit être plus petite que la plaque");

    PlateShape shape;
    shape.outerLimit = (plate.plateDiameter - plate.holeDiameter) / 2 - f.margin;
    if (f.openingDiameter > 0)
        shape.innerLimit = f.openingDiameter / 2 + f.margin + plate.holeDiameter / 2;
    if (!f.fixings)
        return shape;

    const FixingCircle& fixings = *f.fixings;
    if (fixings.count < 1 || fixings.count > 360)
        throw Error("Le nombre de fixations doit aller de 1 à 360");
    if (!std::isfinite(fixings.diameter) || !std::isfinite(fixings.circleDiameter) ||
        !std::isfinite(fixings.angleDegrees))
        throw Error("Les longueurs doivent être des nombres finis");
    if (negative(fixings.diameter))
        throw Error("Le diamètre des fixations doit être positif ou nul");
    if (negative(fixings.circleDiameter))
        throw Error("Le diamètre du cercle des fixations doit être positif ou nul");
    const double radius = fixings.circleDiameter / 2;
    const double hole = fixings.diameter / 2;
    if (radius + hole > plate.plateDiameter / 2 + tolerance)
        throw Error("Les trous de fixation débordent de la plaque");
    if (f.openingDiameter > 0 && radius - hole < f.openingDiameter / 2 - tolerance)
        throw Error("Les trous de fixation empiètent sur l'ouverture centrale");
    const std::vector<Centre> centres = fixingCentres(fixings);
    if (centres.size() > 1 &&
        std::hypot(centres[1].x - centres[0].x, centres[1].y - centres[0].y) <
            fixings.diameter - tolerance)
        throw Error("Les trous de fixation se chevauchent");
    for (const Centre& centre : centres)
        shape.obstacles.push_back({centre, hole + f.margin + plate.holeDiameter / 2});
    return shape;
}

} // namespace cercles::packing
