#include "packing/packing.h"
#include "packing/platescale.h"

#include <chrono>

namespace cercles::packing {

SearchResult findMostHoles(const Plate& plate, const SearchLimits& limits,
                           const std::vector<std::vector<Centre>>& starts,
                           const std::function<void(const SearchProgress&)>& progress,
                           const std::atomic<bool>* stop)
{
    (void)limits;
    (void)stop;
    const PlateScale scale = plateScale(plate);
    SearchResult result;
    result.holes = roundedForExport(bestLattice(plate));
    result.latticeCount = result.holes.size();
    for (const std::vector<Centre>& start : starts) {
        if (start.size() <= result.holes.size())
            continue;
        std::vector<Centre> rounded = roundedForExport(start);
        if (isValidLayout(plate, start) && isValidLayout(plate, rounded))
            result.holes = std::move(rounded);
    }
    result.latticeOnly = scale.ratio > kMaxSearchRatio;
    if (progress)
        progress({result.holes.size(), 1.0, 0.0});
    return result;
}

} // namespace cercles::packing
