#include "packing/insertanddrop.h"

#include "packing/gapfinder.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

namespace {

// Circles this close to the farthest one after the settle are on the rim.
constexpr double kRimBand = 0.1;
// The N + 1 settled from a weight that lets the layout reorganise around the newcomer.
constexpr double kSettleFrom = 1e-2;

} // namespace

void insertAndDrop(std::vector<double>& xy, double limit, ShrinkingContainer& container,
                   RandomStream& random)
{
    const std::vector<Gap> gaps = widestGaps(xy, limit, 3);
    if (gaps.empty())
        return;
    const Gap& gap = gaps[random.below(gaps.size())];
    xy.push_back(gap.x);
    xy.push_back(gap.y);
    double grown = limit;
    container.settle(xy, grown, kSettleFrom);
    const std::size_t count = xy.size() / 2;
    double farthest = 0;
    for (std::size_t i = 0; i < count; ++i)
        farthest = std::max(farthest, std::hypot(xy[2 * i], xy[2 * i + 1]));
    std::vector<std::size_t> rim;
    for (std::size_t i = 0; i < count; ++i)
        if (std::hypot(xy[2 * i], xy[2 * i + 1]) >= farthest - kRimBand)
            rim.push_back(i);
    const std::size_t dropped = rim[random.below(rim.size())];
    xy.erase(xy.begin() + static_cast<long>(2 * dropped), xy.begin() + static_cast<long>(2 * dropped + 2));
}

} // namespace cercles::packing
