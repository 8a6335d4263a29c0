#include "packing/packing.h"
#include "packing/plateshape.h"

#include "engine/error.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

namespace {

// Whether two centres are closer than `pitch`. Centres are put in horizontal bands one pitch
// high, each sorted by X, so that a centre meets only those of its band and the next within
// a pitch in X: the check stays linear in the holes, even on a plate of two million. In units
// of the pitch, so that no square overflows whatever the unit.
bool anyPairCloser(const std::vector<Centre>& holes, double pitch)
{
    struct Banded {
        double band;
        double x;
        double y;
    };
    std::vector<Banded> sorted;
    sorted.reserve(holes.size());
    for (const Centre& hole : holes)
        sorted.push_back({std::floor(hole.y / pitch), hole.x / pitch, hole.y / pitch});
    std::sort(sorted.begin(), sorted.end(), [](const Banded& a, const Banded& b) {
        return a.band != b.band ? a.band < b.band : a.x < b.x;
    });
    auto closer = [&](const Banded& a, const Banded& b) {
        const double dx = a.x - b.x;
        const double dy = a.y - b.y;
        return dx * dx + dy * dy < 1;
    };
    // `next` walks the band above, kept at the first centre not more than a pitch to the left.
    std::size_t next = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        for (std::size_t j = i + 1; j < sorted.size() && sorted[j].band == sorted[i].band &&
                                    sorted[j].x - sorted[i].x < 1;
             ++j)
            if (closer(sorted[i], sorted[j]))
                return true;
        next = std::max(next, i + 1);
        while (next < sorted.size() && sorted[next].band == sorted[i].band)
            ++next;
        while (next < sorted.size() && sorted[next].band == sorted[i].band + 1 &&
               sorted[next].x <= sorted[i].x - 1)
            ++next;
        for (std::size_t j = next; j < sorted.size() && sorted[j].band == sorted[i].band + 1 &&
                                   sorted[j].x - sorted[i].x < 1;
             ++j)
            if (closer(sorted[i], sorted[j]))
                return true;
    }
    return false;
}

} // namespace

bool isValidLayout(const Plate& plate, const std::vector<Centre>& holes)
{
    const double tolerance = layoutTolerance(plate);
    std::optional<PlateShape> shape;
    if (hasFeatures(plate.features)) {
        try {
            shape = plateShape(plate);
        } catch (const Error&) {
            return false;
        }
        for (const Centre& hole : holes)
            if (!allowsCentre(*shape, hole, tolerance))
                return false;
    }
    const double limit = shape ? shape->outerLimit + tolerance
                               : (plate.plateDiameter - plate.holeDiameter) / 2 + tolerance;
    const double pitch = plate.holeDiameter + plate.gap - tolerance;
    if (!std::isfinite(limit) || !std::isfinite(pitch))
        return false;
    // The tolerance would swallow the pitch: such a plate holds one hole at the most.
    if (plate.holeDiameter + plate.gap > 0 && plate.holeDiameter + plate.gap < kSmallestPitch &&
        holes.size() > 1)
        return false;
    for (const Centre& hole : holes) {
        if (!std::isfinite(hole.x) || !std::isfinite(hole.y))
            return false;
        if (std::hypot(hole.x, hole.y) > limit)
            return false;
    }
    if (pitch <= 0)
        return true;
    return !anyPairCloser(holes, pitch);
}

} // namespace cercles::packing
