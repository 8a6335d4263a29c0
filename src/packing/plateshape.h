#pragma once

#include "packing/packing.h"

#include <optional>
#include <vector>

namespace cercles::packing {

// Where the LED centres may go, in units of length from the plate centre: within
// `outerLimit`, at least `innerLimit` from the centre (when there is an opening) and at least
// each obstacle's clearance from its centre.
struct Obstacle {
    Centre centre;
    double clearance = 0;
};

struct PlateShape {
    double outerLimit = 0;
    std::optional<double> innerLimit;
    std::vector<Obstacle> obstacles;
};

// The centres of the fixing holes: the first at `angleDegrees` from +X, the others evenly
// spaced counter-clockwise on the bolt circle.
std::vector<Centre> fixingCentres(const FixingCircle& fixings);

// The limits of the LED centres on the plate: (D - d) / 2 - M outward, DI / 2 + M + d / 2
// from the centre with an opening, DF / 2 + M + d / 2 from each fixing hole. Raises Error on
// the features the plate cannot have: a negative margin or diameter, an opening as large as
// the plate, a count of fixing holes outside 1 to 360, a fixing hole crossing the rim or the
// opening, two fixing holes overlapping.
PlateShape plateShape(const Plate& plate);

// Whether one centre lies within the outer limit, off the opening and off every obstacle,
// each within `tolerance`.
bool allowsCentre(const PlateShape& shape, const Centre& centre, double tolerance);

// Whether the plate has anything beyond the bare disc of D.
bool hasFeatures(const PlateFeatures& features);

} // namespace cercles::packing
