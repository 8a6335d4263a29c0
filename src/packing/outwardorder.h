#pragma once

#include "packing/packing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cercles::packing {

// From the plate centre outward, and by angle among centres at the same distance. The keys
// are worked out once: a lattice has many centres at the same distance.
inline void sortOutward(std::vector<Centre>& holes)
{
    struct Keyed {
        double squared;
        double angle;
        Centre centre;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(holes.size());
    for (const Centre& c : holes)
        keyed.push_back({c.x * c.x + c.y * c.y, std::atan2(c.y, c.x), c});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.squared != b.squared ? a.squared < b.squared : a.angle < b.angle;
    });
    for (std::size_t i = 0; i < holes.size(); ++i)
        holes[i] = keyed[i].centre;
}

} // namespace cercles::packing
