#include "packing/packing.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

// A sweep over the centres sorted by X: only pairs closer than the pitch in X can clash, so
// plates of many thousand holes are checked without comparing every pair.
bool isValidLayout(const Plate& plate, const std::vector<Centre>& holes)
{
    const double limit = (plate.plateDiameter - plate.holeDiameter) / 2 + kTolerance;
    const double pitch = plate.holeDiameter + plate.gap - kTolerance;
    if (!std::isfinite(limit) || !std::isfinite(pitch))
        return false;
    for (const Centre& hole : holes) {
        if (!std::isfinite(hole.x) || !std::isfinite(hole.y))
            return false;
        if (std::hypot(hole.x, hole.y) > limit)
            return false;
    }
    if (pitch <= 0)
        return true;

    std::vector<Centre> byX = holes;
    std::sort(byX.begin(), byX.end(), [](const Centre& a, const Centre& b) { return a.x < b.x; });
    for (std::size_t i = 0; i < byX.size(); ++i) {
        for (std::size_t j = i + 1; j < byX.size() && byX[j].x - byX[i].x < pitch; ++j) {
            if (std::hypot(byX[j].x - byX[i].x, byX[j].y - byX[i].y) < pitch)
                return false;
        }
    }
    return true;
}

} // namespace cercles::packing
