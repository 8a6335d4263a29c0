#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace cercles::drill {

// A hole centre as the tour sees it, in the layout's units.
struct TourPoint {
    double x = 0;
    double y = 0;
};

inline double distance(const TourPoint& a, const TourPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The length of the path that visits `points` in `order`.
inline double pathLength(std::span<const TourPoint> points, std::span<const std::int32_t> order)
{
    double length = 0;
    for (std::size_t i = 1; i < order.size(); ++i)
        length += distance(points[static_cast<std::size_t>(order[i - 1])],
                           points[static_cast<std::size_t>(order[i])]);
    return length;
}

} // namespace cercles::drill
