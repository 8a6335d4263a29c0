#include "packing/bandrings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cercles::packing {

namespace {

// Turns of each ring tried, over one step between its centres.
constexpr int kTurns = 8;

bool clearOfObstacles(const PlateShape& shape, const Centre& c, double tolerance)
{
    return std::all_of(shape.obstacles.begin(), shape.obstacles.end(), [&](const Obstacle& o) {
        return std::hypot(c.x - o.centre.x, c.y - o.centre.y) >= o.clearance - tolerance / 4;
    });
}

// The centres of one ring of radius `radius`, turned for the fewest lost to the obstacles.
std::vector<Centre> ring(const PlateShape& plate, double radius, double pitch, double tolerance)
{
    // Only the obstacles that reach the ring.
    PlateShape shape;
    shape.innerLimit = plate.innerLimit;
    for (const Obstacle& o : plate.obstacles)
        if (std::abs(std::hypot(o.centre.x, o.centre.y) - radius) < o.clearance)
            shape.obstacles.push_back(o);
    if (radius < pitch / 2) {
        // One centre: the plate's, which the last ring leaves a pitch away.
        const Centre centre{0, 0};
        if (shape.innerLimit || !clearOfObstacles(shape, centre, tolerance))
            return {};
        return {centre};
    }
    // As many as fit: chords of at least a pitch, a hair of tolerance allowed.
    const double ratio = std::min(1.0, (pitch - tolerance / 4) / (2 * radius));
    const auto count = static_cast<long>(std::floor(std::numbers::pi / std::asin(ratio) + 1e-9));
    const double step = 2 * std::numbers::pi / static_cast<double>(count);
    std::vector<Centre> best;
    for (int turn = 0; turn < (shape.obstacles.empty() ? 1 : kTurns); ++turn) {
        std::vector<Centre> kept;
        for (long k = 0; k < count; ++k) {
            const double angle = (static_cast<double>(k) + static_cast<double>(turn) / kTurns) * step;
            const Centre c{radius * std::cos(angle), radius * std::sin(angle)};
            if (clearOfObstacles(shape, c, tolerance))
                kept.push_back(c);
        }
        if (kept.size() > best.size())
            best = std::move(kept);
    }
    return best;
}

} // namespace

std::vector<Centre> bandRings(const PlateShape& shape, double pitch, double tolerance,
                              const std::function<bool()>& interrupted)
{
    const double outer = shape.outerLimit;
    const double inner = shape.innerLimit.value_or(0);
    if (outer < inner - tolerance / 4 || outer < -tolerance / 4)
        return {};
    std::vector<Centre> inward;
    for (double r = outer; r >= inner - tolerance / 4 && r > -tolerance / 4; r -= pitch) {
        if (interrupted && interrupted())
            return inward;
        const std::vector<Centre> holes = ring(shape, std::max(r, 0.0), pitch, tolerance);
        inward.insert(inward.end(), holes.begin(), holes.end());
    }
    if (!shape.innerLimit)
        return inward;
    std::vector<Centre> outward;
    for (double r = inner; r <= outer + tolerance / 4; r += pitch) {
        if (interrupted && interrupted())
            break;
        const std::vector<Centre> holes = ring(shape, r, pitch, tolerance);
        outward.insert(outward.end(), holes.begin(), holes.end());
    }
    return outward.size() > inward.size() ? outward : inward;
}

} // namespace cercles::packing
