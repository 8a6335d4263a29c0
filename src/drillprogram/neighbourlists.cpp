/*
 * Finds the nearest neighbours of each point and a typical spacing for the whole set. gridOf()
 * sorts the points into square cells; the constructor then searches outward from each point's
 * cell, ring by ring, until no farther cell can hold a closer point. The searches run in parallel
 * over a grid that no longer changes, and the spacing is taken from their results once they have
 * finished.
 */
#include "drillprogram/neighbourlists.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace cercles::drill {

namespace {

// The points sorted into square cells of about one point each.
struct Grid {
    double left = 0;
    double bottom = 0;
    double cell = 1;
    std::int64_t columns = 1;
    std::int64_t rows = 1;
    std::vector<std::int32_t> starts; // of each cell's points in `members`, plus one
    std::vector<std::int32_t> members;

    std::int64_t column(double x) const
    {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>((x - left) / cell), 0,
                                        columns - 1);
    }
    std::int64_t row(double y) const
    {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>((y - bottom) / cell), 0,
                                        rows - 1);
    }
};

Grid gridOf(std::span<const TourPoint> points)
{
    Grid grid;
    double right = points.front().x;
    double top = points.front().y;
    grid.left = right;
    grid.bottom = top;
    for (const TourPoint& p : points) {
        grid.left = std::min(grid.left, p.x);
        grid.bottom = std::min(grid.bottom, p.y);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
    }
    // The small minimum keeps the cell size above zero when the points share one coordinate or all
    // coincide; column() and row() divide by it.
    const double width = std::max(right - grid.left, 1e-12);
    const double height = std::max(top - grid.bottom, 1e-12);
    // About one point a cell, and a few thousand cells per axis at the most so that a thin
    // layout keeps a small grid. Every point's cell is then the floor of its offset, which
    // the search's distance bound relies on.
    constexpr double kMaxCells = 4096;
    // For 10,000 points over 100 by 100 the first term gives cells of 1, and so 101 columns. For
    // points on a line the first term nearly vanishes and the second takes over, holding the long
    // axis to about 4096 cells.
    grid.cell = std::max(std::sqrt(width * height / static_cast<double>(points.size())),
                         std::max(width, height) / (kMaxCells - 1));
    grid.columns = static_cast<std::int64_t>(width / grid.cell) + 1;
    grid.rows = static_cast<std::int64_t>(height / grid.cell) + 1;

    const auto cells = static_cast<std::size_t>(grid.columns * grid.rows);
    grid.starts.assign(cells + 1, 0);
    std::vector<std::int32_t> cellOf(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::int64_t c = grid.row(points[i].y) * grid.columns + grid.column(points[i].x);
        cellOf[i] = static_cast<std::int32_t>(c);
        // Counts go one place ahead, so that the running sum below turns them into starting
        // positions: cells holding 2, 0 and 3 points give 0, 2, 2, 5, and cell c owns the members
        // from starts[c] up to starts[c + 1].
        ++grid.starts[static_cast<std::size_t>(c) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c)
        grid.starts[c + 1] += grid.starts[c];
    grid.members.resize(points.size());
    // A copy of the starts serves as each cell's next free place. Points are placed by rising
    // index, so each cell lists its members in that order.
    std::vector<std::int32_t> fill(grid.starts.begin(), grid.starts.end() - 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        grid.members[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[i])]++)] =
            static_cast<std::int32_t>(i);
    return grid;
}

} // namespace

NeighbourLists::NeighbourLists(std::span<const TourPoint> points, int perPoint)
    : perPoint_(perPoint)
{
    const std::size_t n = points.size();
    // Point i owns the perPoint places from i × perPoint on; those left without a neighbour stay
    // at -1.
    ids_.assign(n * static_cast<std::size_t>(perPoint), -1);
    counts_.assign(n, 0);
    if (n < 2)
        return;
    const Grid grid = gridOf(points);
    const auto k = static_cast<std::size_t>(perPoint);

    // Each task writes only the ids and counts of its own points, so no locking is needed and the
    // result does not depend on how the work is split.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, 1024), [&](const auto& range) {
        std::vector<std::pair<double, std::int32_t>> best; // a heap on (distance², id)
        best.reserve(k + 1);
        for (std::size_t i = range.begin(); i != range.end(); ++i) {
            best.clear();
            const TourPoint& p = points[i];
            const std::int64_t c0 = grid.column(p.x);
            const std::int64_t r0 = grid.row(p.y);
            // Enough rings to cover the grid from any cell, so the search also ends when there are
            // fewer than k other points.
            const std::int64_t reach = std::max(grid.columns, grid.rows);
            for (std::int64_t ring = 0; ring <= reach; ++ring) {
                for (std::int64_t r = r0 - ring; r <= r0 + ring; ++r) {
                    if (r < 0 || r >= grid.rows)
                        continue;
                    const bool edgeRow = r == r0 - ring || r == r0 + ring;
                    // Only the ring's outline is visited, as its inside was searched before. Ring
                    // 2 takes five cells in its top and bottom rows and the two end cells in the
                    // three rows between, 16 in all. Ring 0 needs a step of 1, since a step of
                    // zero would never end.
                    const std::int64_t step = edgeRow || ring == 0 ? 1 : 2 * ring;
                    for (std::int64_t c = c0 - ring; c <= c0 + ring; c += step) {
                        if (c < 0 || c >= grid.columns)
                            continue;
                        const auto cell = static_cast<std::size_t>(r * grid.columns + c);
                        for (std::int32_t m = grid.starts[cell]; m < grid.starts[cell + 1]; ++m) {
                            const std::int32_t j = grid.members[static_cast<std::size_t>(m)];
                            if (static_cast<std::size_t>(j) == i)
                                continue;
                            const double dx = points[static_cast<std::size_t>(j)].x - p.x;
                            const double dy = points[static_cast<std::size_t>(j)].y - p.y;
                            const std::pair candidate{dx * dx + dy * dy, j};
                            if (best.size() < k) {
                                best.push_back(candidate);
                                std::push_heap(best.begin(), best.end());
                            } else if (candidate < best.front()) {
                                std::pop_heap(best.begin(), best.end());
                                best.back() = candidate;
                                std::push_heap(best.begin(), best.end());
                            }
                        }
                    }
                }
                // Every point beyond this ring is at least ring × cell away.
                const double bound = static_cast<double>(ring) * grid.cell;
                // The bound is squared because the heap holds squared distances. Stopping also
                // requires a full list, since any farther point could still fill a free place.
                if (best.size() == k && best.front().first <= bound * bound)
                    break;
            }
            // Sorting puts the nearest neighbour first, which the spacing below reads at i × k.
            std::sort_heap(best.begin(), best.end());
            for (std::size_t b = 0; b < best.size(); ++b)
                ids_[i * k + b] = best[b].second;
            counts_[i] = static_cast<std::int32_t>(best.size());
        }
    });

    std::vector<double> nearest(n);
    // With at least two points and perPoint of 1 or more, each point has a first neighbour to
    // read.
    for (std::size_t i = 0; i < n; ++i)
        nearest[i] = distance(points[i], points[static_cast<std::size_t>(ids_[i * k])]);
    // The median, which a few isolated points barely move: nearest distances of 1, 1, 1 and 9 give
    // 1, where their mean would be 3.
    std::nth_element(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(n / 2),
                     nearest.end());
    spacing_ = nearest[n / 2];
}

} // namespace cercles::drill
