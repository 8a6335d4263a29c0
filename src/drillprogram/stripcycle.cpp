#include "drillprogram/stripcycle.h"

#include <algorithm>
#include <cmath>

namespace cercles::drill {

namespace {

// A point's place along its strip (`along`) and across the strips (`across`).
struct StripCoordinates {
    bool vertical;
    double along(const TourPoint& p) const { return vertical ? p.y : p.x; }
    double across(const TourPoint& p) const { return vertical ? p.x : p.y; }
};

void appendSwept(std::vector<std::int32_t>& walk, const std::vector<std::int32_t>& strip,
                 bool forward)
{
    if (forward)
        walk.insert(walk.end(), strip.begin(), strip.end());
    else
        walk.insert(walk.end(), strip.rbegin(), strip.rend());
}

} // namespace

std::vector<std::int32_t> stripCycle(std::span<const TourPoint> points, double height,
                                     bool vertical, const TourPoint& anchor)
{
    const StripCoordinates axes{vertical};
    const std::size_t n = points.size();
    if (n == 0)
        return {};

    std::vector<std::int64_t> stripOf(n);
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    double middle = 0;
    for (std::size_t i = 0; i < n; ++i) {
        stripOf[i] = std::llround((axes.across(points[i]) - axes.across(anchor)) / height);
        lowest = i == 0 ? stripOf[i] : std::min(lowest, stripOf[i]);
        highest = i == 0 ? stripOf[i] : std::max(highest, stripOf[i]);
        middle += axes.along(points[i]);
    }
    middle /= static_cast<double>(n);

    const auto count = static_cast<std::size_t>(highest - lowest + 1);
    // Each strip sorted along, split at the middle into its lower and upper half.
    std::vector<std::vector<std::int32_t>> lower(count);
    std::vector<std::vector<std::int32_t>> upper(count);
    std::vector<std::int32_t> sorted(n);
    for (std::size_t i = 0; i < n; ++i)
        sorted[i] = static_cast<std::int32_t>(i);
    std::sort(sorted.begin(), sorted.end(), [&](std::int32_t a, std::int32_t b) {
        const auto ua = static_cast<std::size_t>(a);
        const auto ub = static_cast<std::size_t>(b);
        if (stripOf[ua] != stripOf[ub])
            return stripOf[ua] < stripOf[ub];
        const double pa = axes.along(points[ua]);
        const double pb = axes.along(points[ub]);
        return pa != pb ? pa < pb : a < b;
    });
    for (const std::int32_t i : sorted) {
        const auto s = static_cast<std::size_t>(stripOf[static_cast<std::size_t>(i)] - lowest);
        (axes.along(points[static_cast<std::size_t>(i)]) > middle ? upper : lower)[s].push_back(i);
    }

    std::vector<std::int32_t> walk;
    walk.reserve(n);
    if (count < 3) {
        // Too few strips to go up one side and down the other: sweep them in turn.
        for (std::size_t s = 0; s < count; ++s) {
            appendSwept(walk, s % 2 == 0 ? lower[s] : upper[s], s % 2 == 0);
            appendSwept(walk, s % 2 == 0 ? upper[s] : lower[s], s % 2 == 0);
        }
        return walk;
    }

    // The first strip whole, from its lower end; then up through the upper halves, turning
    // at the far end of each; the last strip; then down through the lower halves, ending at
    // the first strip's lower end. With an odd count the last strip's upper half ends at
    // its outer end, and the walk jumps across that strip, the shortest, to its lower half.
    appendSwept(walk, lower[0], true);
    appendSwept(walk, upper[0], true);
    const bool even = count % 2 == 0;
    for (std::size_t s = 1; s + 1 < count; ++s)
        appendSwept(walk, upper[s], s % 2 == 0);
    const std::size_t last = count - 1;
    if (even) {
        appendSwept(walk, upper[last], false);
        appendSwept(walk, lower[last], false);
    } else {
        appendSwept(walk, upper[last], true);
        appendSwept(walk, lower[last], true);
    }
    for (std::size_t s = count - 2; s >= 1; --s) {
        const std::size_t fromTop = count - 2 - s;
        // Even count: the lower halves start at their outer end; odd: at the middle.
        appendSwept(walk, lower[s], (fromTop % 2 == 0) == even);
    }
    return walk;
}

} // namespace cercles::drill
