#pragma once

#include "packing/shrinkingcontainer.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace cercles::packing {

// The count a plate's shrinking attempts seek the smallest container for, which may lie well
// above the best layout's: a fitted layout of that many circles within the plate gives them
// all at once, where the one-more climb fits them one by one. It jumps up by as many as the
// last fitted layout left room for, and steps down when the smallest container met for it
// stays clearly too large.
class TargetCount {
public:
    explicit TargetCount(double centreLimit) : centreLimit_(centreLimit) {}

    // The count sought while the best layout holds `best` circles: at least one more.
    std::size_t count(std::size_t best) const { return std::max(count_, best + 1); }
    // The smallest container met for count(best), to carry on from; none: start afresh.
    std::optional<FittedLayout> closest(std::size_t best) const;

    // After a round that sought `sought` circles: the best layout holds `best` now, and `met`
    // is the target attempts' smallest container for `sought` (when `reached`, a fitted
    // layout within the plate that passed the check).
    void update(std::size_t sought, std::size_t best, const std::optional<FittedLayout>& met,
                bool reached);

private:
    double centreLimit_;
    std::size_t count_ = 0;
    std::optional<FittedLayout> closest_;
    // The smallest container met for a count stepped down from, for when it comes back.
    std::optional<FittedLayout> above_;
};

// How many circles a container of `centreLimit` holds at the density of a fitted layout of
// `count` circles in one of `fittedLimit`: the area scaled, rounded down. A larger container
// has less rim per circle, so that this falls short when it is the larger one.
std::size_t estimatedCapacity(std::size_t count, double fittedLimit, double centreLimit);

// `layout` (unit circles, interleaved) with `extra` circles more, put into its widest gaps
// within `centreLimit`: a start of overlapping circles for the container to settle.
std::vector<double> withCirclesInGaps(const std::vector<double>& layout, double centreLimit,
                                      std::size_t extra);

// The fitted layout without its `fewer` farthest circles: a layout of fewer circles in a
// container no larger.
FittedLayout withoutFarthest(const FittedLayout& layout, std::size_t fewer);

} // namespace cercles::packing
