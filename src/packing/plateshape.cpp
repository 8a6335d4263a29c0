/*
 * Turns a plate's features into limits on where hole centres may lie, and tests single centres
 * against those limits. plateShape throws on features it refuses before it builds limits from
 * them. It asks fixingCentres for the fixing holes once their count is known to be in range, and
 * makes each one an obstacle for allowsCentre to check.
 */
#include "packing/plateshape.h"

#include "packing/packingmessages.h"

#include "engine/error.h"

#include <cmath>
#include <numbers>

namespace cercles::packing {

namespace {

// The negated comparison makes NaN count as negative too.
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
        // Computed afresh from k, so rounding does not build up: 4 holes from 10 degrees put k = 1
        // at 10 + 90 = 100.
        const double degrees = fixings.angleDegrees + 360.0 * k / fixings.count;
        const double angle = degrees * std::numbers::pi / 180;
        centres.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return centres;
}

bool allowsCentre(const PlateShape& shape, const Centre& centre, double tolerance)
{
    const double r = std::hypot(centre.x, centre.y);
    // Negated so that a NaN distance is refused; r > limit would let it through.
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
    // Must come first: an infinite margin would pass the sign test below.
    if (!std::isfinite(f.margin) || !std::isfinite(f.openingDiameter))
        throw Error(std::string(messages::kSearchLengthsNotFinite));
    if (negative(f.margin))
        throw Error(std::string(messages::kMarginNegative));
    if (negative(f.openingDiameter))
        throw Error(std::string(messages::kOpeningNegative));
    if (f.openingDiameter > 0 && f.openingDiameter >= plate.plateDiameter)
        throw Error(std::string(messages::kOpeningTooLarge));

    PlateShape shape;
    // With D = 100, d = 5 and M = 2 this is 47.5 - 2 = 45.5. It goes below zero when the hole and
    // margins do not fit, which is not an error here.
    shape.outerLimit = (plate.plateDiameter - plate.holeDiameter) / 2 - f.margin;
    if (f.openingDiameter > 0)
        shape.innerLimit = f.openingDiameter / 2 + f.margin + plate.holeDiameter / 2;
    if (!f.fixings)
        return shape;

    const FixingCircle& fixings = *f.fixings;
    if (fixings.count < 1 || fixings.count > 360)
        throw Error(std::string(messages::kFixingCountOutOfRange));
    if (!std::isfinite(fixings.diameter) || !std::isfinite(fixings.circleDiameter) ||
        !std::isfinite(fixings.angleDegrees))
        throw Error(std::string(messages::kSearchLengthsNotFinite));
    if (negative(fixings.diameter))
        throw Error(std::string(messages::kFixingDiameterNegative));
    if (negative(fixings.circleDiameter))
        throw Error(std::string(messages::kBoltCircleNegative));
    const double radius = fixings.circleDiameter / 2;
    const double hole = fixings.diameter / 2;
    if (radius + hole > plate.plateDiameter / 2 + tolerance)
        throw Error(std::string(messages::kFixingsBeyondRim));
    if (f.openingDiameter > 0 && radius - hole < f.openingDiameter / 2 - tolerance)
        throw Error(std::string(messages::kFixingsOnOpening));
    const std::vector<Centre> centres = fixingCentres(fixings);
    // Neighbours on the bolt circle are equally spaced, so the first pair stands for them all. A
    // bolt circle of diameter 0 gives distance 0 and is caught here.
    if (centres.size() > 1 &&
        std::hypot(centres[1].x - centres[0].x, centres[1].y - centres[0].y) <
            fixings.diameter - tolerance)
        throw Error(std::string(messages::kFixingsOverlap));
    for (const Centre& centre : centres)
        shape.obstacles.push_back({centre, hole + f.margin + plate.holeDiameter / 2});
    return shape;
}

} // namespace cercles::packing
