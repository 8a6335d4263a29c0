/*
 * Finds near neighbours by grouping circle indices by cell in one flat array, with `start_`
 * marking where each group begins. Only indices are kept, so build() must run again when positions
 * change, and nearestDistance() needs the same positions. The search walks square rings of cells
 * outward until no farther ring can hold a closer centre.
 */
#include "packing/cellgrid.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

// The side count rounds up: a reach of 5 with cells of 3 gives 4 a side. The extra entry of
// `start_` ends the last cell.
CellGrid::CellGrid(double cellSide, double reach)
    : cellSide_(cellSide), reach_(reach),
      side_(std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(2 * reach / cellSide)))),
      start_(side_ * side_ + 1)
{
}

void CellGrid::build(const double* xy, std::size_t count)
{
    cellOfCircle_.resize(count);
    order_.resize(count);
    std::fill(start_.begin(), start_.end(), 0);
    for (std::size_t i = 0; i < count; ++i) {
        cellOfCircle_[i] = cellOf(xy[2 * i], xy[2 * i + 1]);
        // Counted one place up so that the running sum yields starts: circles in cells 0, 2, 0 of
        // four give `start_` 0 2 2 3 3 and `order_` 0 2 1.
        ++start_[cellOfCircle_[i] + 1];
    }
    for (std::size_t cell = 1; cell < start_.size(); ++cell)
        start_[cell] += start_[cell - 1];
    next_.assign(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < count; ++i)
        order_[next_[cellOfCircle_[i]]++] = i;
}

double CellGrid::nearestDistance(const double* xy, double x, double y, double horizon,
                                 std::size_t skip) const
{
    double best = horizon * horizon;
    const std::size_t cx = column(x);
    const std::size_t cy = row(y);
    const std::size_t maxRing = static_cast<std::size_t>(std::ceil(horizon / cellSide_)) + 1;
    for (std::size_t ring = 0; ring <= maxRing; ++ring) {
        // Every circle in this ring of cells is at least (ring - 1) cells away.
        const double ringDistance = (static_cast<double>(ring) - 1) * cellSide_;
        // Ring 0 has a negative bound, whose square could end the search at once without the
        // guard.
        if (ring > 1 && ringDistance * ringDistance > best)
            break;
        const long r = static_cast<long>(ring);
        for (long dy = -r; dy <= r; ++dy) {
            const long yy = static_cast<long>(cy) + dy;
            if (yy < 0 || yy >= static_cast<long>(side_))
                continue;
            const bool edgeRow = dy == -r || dy == r;
            // Inner rows meet the ring only at its two ends, so a step of 2r jumps from -r to r.
            for (long dx = -r; dx <= r; dx += edgeRow ? 1 : 2 * std::max(r, 1L)) {
                const long xx = static_cast<long>(cx) + dx;
                if (xx < 0 || xx >= static_cast<long>(side_))
                    continue;
                const std::size_t cell = static_cast<std::size_t>(yy) * side_ +
                                         static_cast<std::size_t>(xx);
                for (const std::size_t* i = begin(cell); i != end(cell); ++i) {
                    if (*i == skip)
                        continue;
                    const double ex = xy[2 * *i] - x;
                    const double ey = xy[2 * *i + 1] - y;
                    best = std::min(best, ex * ex + ey * ey);
                }
                if (r == 0)
                    break;
            }
        }
    }
    return std::sqrt(best);
}

} // namespace cercles::packing
