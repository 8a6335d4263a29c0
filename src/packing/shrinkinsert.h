#pragma once

#include "packing/onemoreattempt.h"
#include "packing/randomstream.h"
#include "packing/shrinkattempt.h"
#include "packing/shrinkingcontainer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace cercles::packing {

// One circle more sought the other way round: the smallest container for base + 1 circles,
// until it is no larger than the plate's.
struct InsertPlan {
    // base + 1 unit circles, interleaved: overlapping ones (a circle put into a gap) are
    // settled first; a fitted layout (`fittedLimit` positive) goes straight to the hops.
    // None: the hops start afresh from `start`.
    std::vector<double> layout;
    double fittedLimit = 0;
    std::size_t count = 0; // base + 1
    ShrinkStart start = ShrinkStart::Lattice;
    double centreLimit = 0; // the plate's
    std::uint64_t evaluations = 0;
};

struct InsertOutcome {
    std::optional<std::vector<Centre>> layout; // passed `accept`
    FittedLayout closest; // the smallest container met, to carry on from
    std::uint64_t evaluations = 0;
};

// The layout settled in a shrinking container, then basin hopping on it (shrinkFurther) in
// short stretches, each ending with its polish, until a fitted container lies within the
// plate's centre limit and passes `accept`, or the budget is spent.
InsertOutcome shrinkToFit(const InsertPlan& plan, RandomStream random,
                          const std::function<bool()>& interrupted, const Acceptance& accept);

} // namespace cercles::packing
