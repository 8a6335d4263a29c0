#pragma once

#include "drillprogram/tourpoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cercles::drill {

// The few nearest other points of every point, nearest first (ties by index), found on a
// uniform grid: the candidates of the tour's improving moves.
class NeighbourLists {
public:
    NeighbourLists(std::span<const TourPoint> points, int perPoint);

    std::span<const std::int32_t> of(std::size_t point) const
    {
        return {ids_.data() + point * static_cast<std::size_t>(perPoint_),
                static_cast<std::size_t>(counts_[point])};
    }
    // The median distance from a point to its nearest neighbour (0 with fewer than 2 points).
    double typicalSpacing() const { return spacing_; }

private:
    int perPoint_;
    std::vector<std::int32_t> ids_;
    std::vector<std::int32_t> counts_;
    double spacing_ = 0;
};

} // namespace cercles::drill
