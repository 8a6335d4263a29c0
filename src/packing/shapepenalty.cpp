/*
 * Measures how far circle centres intrude into a plate's opening and obstacles, in units of half
 * the pitch. unitShape scales the limits and works out a ring around the origin outside which no
 * obstacle can matter. UnitShape::allows answers yes or no for one point, while shapePenalty sums
 * squared overlaps and their gradient for many, and both use that ring to skip the obstacles.
 */
#include "packing/shapepenalty.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

bool UnitShape::allows(double x, double y) const
{
    const double r = std::hypot(x, y);
    if (innerLimit && r < *innerLimit)
        return false;
    // A point's distance from an obstacle's centre is at least the difference of their distances
    // from the origin, so beyond spread it clears them all.
    if (obstacles.empty() || std::abs(r - obstacleCircle) > spread)
        return true;
    return std::all_of(obstacles.begin(), obstacles.end(), [&](const Obstacle& o) {
        return std::hypot(x - o.centre.x, y - o.centre.y) >= o.clearance;
    });
}

UnitShape unitShape(const PlateShape& shape, double halfPitch, double margin)
{
    UnitShape unit;
    if (shape.innerLimit)
        unit.innerLimit = *shape.innerLimit / halfPitch + margin;
    double nearest = 0;
    double farthest = 0;
    for (const Obstacle& o : shape.obstacles) {
        // With halfPitch 3 and margin 0.01, a clearance of 6 becomes 2.01; the margin is added
        // after scaling, in the search's units.
        const Obstacle scaled{{o.centre.x / halfPitch, o.centre.y / halfPitch},
                              o.clearance / halfPitch + margin};
        unit.obstacles.push_back(scaled);
        const double r = std::hypot(scaled.centre.x, scaled.centre.y);
        // The first obstacle sets nearest, since the initial 0 would win each min.
        nearest = unit.obstacles.size() == 1 ? r : std::min(nearest, r);
        farthest = std::max(farthest, r);
        unit.spread = std::max(unit.spread, scaled.clearance);
    }
    // Centres at 9.9 and 10.1 with a largest clearance of 2 give a circle of 10 and a spread of
    // 2.1.
    unit.obstacleCircle = (nearest + farthest) / 2;
    unit.spread += (farthest - nearest) / 2;
    return unit;
}

// Adds to gradient and shares without clearing them, so the caller sets their starting values. A
// circle overlapping several limits pays for each.
double shapePenalty(const UnitShape& shape, const double* xy, std::size_t count,
                    double* gradient, double* shares)
{
    double total = 0;
    auto add = [&](std::size_t i, double overlap, double dx, double dy, double distance) {
        total += overlap * overlap;
        if (shares)
            shares[i] += overlap * overlap;
        if (!gradient)
            return;
        // At the very centre of the opening or of an obstacle any way out will do: +X.
        const double ux = distance > 0 ? dx / distance : 1.0;
        const double uy = distance > 0 ? dy / distance : 0.0;
        // The derivative of (limit - distance) squared. With an inner limit of 5 and a circle at
        // (4, 0), the overlap is 1 and x gets -2, so descent moves it outward.
        gradient[2 * i] -= 2 * overlap * ux;
        gradient[2 * i + 1] -= 2 * overlap * uy;
    };
    // Squared distances, with room for their rounding, pass over most circles without a
    // square root; the rest are judged on the distances as ever.
    constexpr double kRoom = 1e-12;
    const double inner = shape.innerLimit ? *shape.innerLimit : 0;
    const double innerSquared = inner * inner * (1 + kRoom);
    const double low = shape.obstacleCircle - shape.spread;
    const double high = shape.obstacleCircle + shape.spread;
    // When the ring reaches the origin, low is zero or negative and its square would wrongly
    // dismiss circles near the centre; -1 dismisses none.
    const double bandFrom = low > 0 ? low * low * (1 - kRoom) : -1;
    const double bandTo = high * high * (1 + kRoom);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xy[2 * i];
        const double y = xy[2 * i + 1];
        const double squared = x * x + y * y;
        const bool nearInner = shape.innerLimit && squared < innerSquared;
        const bool nearObstacles =
            !shape.obstacles.empty() && !(squared < bandFrom) && !(squared > bandTo);
        if (!nearInner && !nearObstacles)
            continue;
        const double r = std::hypot(x, y);
        if (shape.innerLimit && r < *shape.innerLimit)
            add(i, *shape.innerLimit - r, x, y, r);
        if (shape.obstacles.empty() || std::abs(r - shape.obstacleCircle) > shape.spread)
            continue;
        for (const Obstacle& o : shape.obstacles) {
            const double dx = x - o.centre.x;
            const double dy = y - o.centre.y;
            if (!(dx * dx + dy * dy < o.clearance * o.clearance * (1 + kRoom)))
                continue;
            const double distance = std::hypot(dx, dy);
            if (distance < o.clearance)
                add(i, o.clearance - distance, dx, dy, distance);
        }
    }
    return total;
}

} // namespace cercles::packing
