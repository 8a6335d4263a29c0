#include "packing/gapfinder.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

std::vector<Gap> widestGaps(const std::vector<double>& xy, double centreLimit, std::size_t count,
                            std::size_t skip, const Gap& within, const UnitShape* shape)
{
    if (centreLimit < 0)
        return {};
    const std::size_t circles = xy.size() / 2;
    CellGrid grid(2.0, centreLimit + 2);
    grid.build(xy.data(), circles);

    // A third of a radius between mesh points: a gap that holds a circle is found within a
    // few hundredths of its best place, which the repair then finds.
    // Half a radius on large plates, where a finer mesh would hold up the rounds.
    const double step = std::min(centreLimit > 60 ? 0.5 : 1.0 / 3, std::max(centreLimit, 0.05) / 3);
    const double rowStep = step * std::sqrt(3.0) / 2;
    const double horizon = 2 * centreLimit + 2;
    std::vector<Gap> mesh;
    const long rows = static_cast<long>(std::floor(centreLimit / rowStep));
    for (long row = -rows; row <= rows; ++row) {
        const double y = static_cast<double>(row) * rowStep;
        const double half = std::sqrt(std::max(0.0, centreLimit * centreLimit - y * y));
        const double shift = (row % 2 != 0) ? step / 2 : 0;
        const long first = static_cast<long>(std::ceil((-half - shift) / step));
        const long last = static_cast<long>(std::floor((half - shift) / step));
        for (long i = first; i <= last; ++i) {
            const double x = static_cast<double>(i) * step + shift;
            if (within.clearance > 0 &&
                (x - within.x) * (x - within.x) + (y - within.y) * (y - within.y) >
                    within.clearance * within.clearance)
                continue;
            if (shape && !shape->allows(x, y))
                continue;
            mesh.push_back({x, y, grid.nearestDistance(xy.data(), x, y, horizon, skip)});
        }
    }
    if (mesh.empty())
        mesh.push_back({0, 0, grid.nearestDistance(xy.data(), 0, 0, horizon, skip)});
    const auto wider = [](const Gap& a, const Gap& b) {
        return a.clearance > b.clearance || (a.clearance == b.clearance && a.y < b.y) ||
               (a.clearance == b.clearance && a.y == b.y && a.x < b.x);
    };
    // Only the widest few are ever taken.
    const std::size_t kept = std::min<std::size_t>(mesh.size(), 64 * count + 1024);
    std::partial_sort(mesh.begin(), mesh.begin() + static_cast<long>(kept), mesh.end(), wider);
    mesh.resize(kept);

    std::vector<Gap> widest;
    for (const Gap& candidate : mesh) {
        if (widest.size() >= count)
            break;
        const bool apart = std::all_of(widest.begin(), widest.end(), [&](const Gap& taken) {
            return std::hypot(taken.x - candidate.x, taken.y - candidate.y) >= 2;
        });
        if (apart)
            widest.push_back(candidate);
    }
    return widest;
}

} // namespace cercles::packing
