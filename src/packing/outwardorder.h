#pragma once

#include "packing/packing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cercles::packing {

// From the plate centre outward, and by angle among centres at the same distance.
inline void sortOutward(std::vector<Centre>& holes)
{
    std::sort(holes.begin(), holes.end(), [](const Centre& a, const Centre& b) {
        const double ra = a.x * a.x + a.y * a.y;
        const double rb = b.x * b.x + b.y * b.y;
        if (ra != rb)
            return ra < rb;
        return std::atan2(a.y, a.x) < std::atan2(b.y, b.x);
    });
}

} // namespace cercles::packing
