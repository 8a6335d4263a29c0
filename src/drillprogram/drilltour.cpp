#include "drillprogram/drilltour.h"

#include "drillprogram/neighbourlists.h"
#include "drillprogram/pathimprovement.h"
#include "drillprogram/stripcycle.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace cercles::drill {

namespace {

constexpr int kNeighbours = 8;
// Above this many points only the shortest construction is improved; below it, the two
// shortest, since improvement sometimes reverses their ranking.
constexpr std::size_t kImproveTwoBelow = 200'000;

// `path` made to start at `start`, re-joined where that costs least: its two pieces either
// way round, or the path closed into a loop and opened at `start`.
std::vector<std::int32_t> startingAt(std::span<const TourPoint> points,
                                     const std::vector<std::int32_t>& path, std::int32_t start)
{
    const std::size_t n = path.size();
    const auto k =
        static_cast<std::size_t>(std::find(path.begin(), path.end(), start) - path.begin());
    std::vector<std::int32_t> result;
    result.reserve(n);
    if (k == 0) {
        result = path;
        return result;
    }
    if (k == n - 1) {
        result.assign(path.rbegin(), path.rend());
        return result;
    }
    const auto d = [&](std::size_t a, std::size_t b) {
        return distance(points[static_cast<std::size_t>(path[a])],
                        points[static_cast<std::size_t>(path[b])]);
    };
    // The cost each re-joining adds: [k, n) then [0, k) backwards; [k, 0] backwards then
    // (k, n); [k, n) then [0, k); [k, 0] backwards then (k, n) backwards.
    const double costs[] = {
        d(n - 1, k - 1) - d(k - 1, k),
        d(0, k + 1) - d(k, k + 1),
        d(n - 1, 0) - d(k - 1, k),
        d(0, n - 1) - d(k, k + 1),
    };
    const auto best = std::min_element(std::begin(costs), std::end(costs)) - std::begin(costs);
    const auto it = path.begin() + static_cast<std::ptrdiff_t>(k);
    switch (best) {
    case 0:
        result.insert(result.end(), it, path.end());
        result.insert(result.end(), std::make_reverse_iterator(it), path.rend());
        break;
    case 1:
        result.insert(result.end(), std::make_reverse_iterator(it + 1), path.rend());
        result.insert(result.end(), it + 1, path.end());
        break;
    case 2:
        result.insert(result.end(), it, path.end());
        result.insert(result.end(), path.begin(), it);
        break;
    default:
        result.insert(result.end(), std::make_reverse_iterator(it + 1), path.rend());
        result.insert(result.end(), path.rbegin(), std::make_reverse_iterator(it + 1));
        break;
    }
    return result;
}

} // namespace

std::size_t nearestTo(std::span<const TourPoint> points, const TourPoint& origin)
{
    std::size_t best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double d = distance(points[i], origin);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<std::int32_t> drillTour(std::span<const TourPoint> points, const TourPoint& origin)
{
    const std::size_t n = points.size();
    if (n == 0)
        return {};
    const auto start = static_cast<std::int32_t>(nearestTo(points, origin));
    std::vector<std::int32_t> own(n);
    std::iota(own.begin(), own.end(), 0);
    if (n < 3)
        return startingAt(points, own, start);

    const NeighbourLists neighbours(points, kNeighbours);
    const double spacing = neighbours.typicalSpacing();

    // The constructions: the points' own order, and strip walks across and along at the row
    // spacing of a triangular lattice and of a square one.
    std::vector<std::vector<std::int32_t>> candidates(1, std::move(own));
    if (spacing > 0) {
        for (const double height : {spacing * std::sqrt(3.0) / 2, spacing}) {
            for (const bool vertical : {false, true})
                candidates.push_back(
                    stripCycle(points, height, vertical, points[static_cast<std::size_t>(start)]));
        }
    }
    std::vector<double> lengths(candidates.size());
    tbb::parallel_for(std::size_t{0}, candidates.size(), [&](std::size_t c) {
        candidates[c] = startingAt(points, candidates[c], start);
        lengths[c] = pathLength(points, candidates[c]);
    });

    std::vector<std::size_t> ranking(candidates.size());
    std::iota(ranking.begin(), ranking.end(), 0);
    std::stable_sort(ranking.begin(), ranking.end(),
                     [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });
    const std::size_t improved =
        std::min(ranking.size(), n < kImproveTwoBelow ? std::size_t{2} : std::size_t{1});
    std::size_t best = ranking.front();
    double bestLength = std::numeric_limits<double>::infinity();
    for (std::size_t r = 0; r < improved; ++r) {
        const std::size_t c = ranking[r];
        improvePath(points, neighbours, candidates[c]);
        const double length = pathLength(points, candidates[c]);
        if (length < bestLength) {
            best = c;
            bestLength = length;
        }
    }
    return std::move(candidates[best]);
}

} // namespace cercles::drill
