#pragma once

#include "packing/gapfinder.h"
#include "packing/randomstream.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace cercles::packing {

// How one attempt to fit one circle more goes about it.
struct AttemptPlan {
    std::vector<double> base; // a layout that fits, interleaved x, y, unit circles
    double centreLimit = 0;
    double margin = 0;            // the repair aims this much beyond the limits
    std::optional<Gap> insertAt;  // where the new circle goes; none: every circle at random
    std::uint64_t evaluations = 0; // budget of penalty evaluations
};

struct AttemptOutcome {
    // A layout of base + 1 circles meeting the limits with the margin, when found.
    std::optional<std::vector<double>> layout;
    std::uint64_t evaluations = 0; // spent
};

// Monotonic basin hopping on the overlap penalty of base + 1 circles: repair, then perturb
// (move the worst circle into the widest gap, shake the circles around an overlap, shake a
// stretch of the boundary) and keep a perturbation only when the repaired penalty drops,
// until the penalty vanishes or the budget is spent. `interrupted` is asked before every
// evaluation.
AttemptOutcome tryOneMore(const AttemptPlan& plan, RandomStream random,
                          const std::function<bool()>& interrupted);

} // namespace cercles::packing
