#pragma once

#include "packing/gapfinder.h"
#include "packing/packing.h"
#include "packing/randomstream.h"
#include "packing/shapepenalty.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace cercles::packing {

// How one attempt to fit one circle more goes about it.
struct AttemptPlan {
    std::vector<double> base; // a layout that fits, interleaved x, y, unit circles
    double centreLimit = 0;
    // The repair aims this far past the limits (a fraction of the check's tolerance), and
    // takes a layout whose penalty is within that much a circle to the final check.
    double margin = 0;
    std::optional<Gap> insertAt;  // where the new circle goes; none: every circle at random
    // When positive, every circle of base + 1 then moved at random by up to this much, and
    // all of them free to move: a start near the best layout but out of its basin.
    double scatter = 0;
    // Only the circles within this distance of the insertion move; 0: all of them. Local
    // repairs are far cheaper on large plates.
    double freeRadius = 0;
    std::uint64_t evaluations = 0; // budget of penalty evaluations
    // The opening and the fixing holes, already moved by the margin; none on a bare disc.
    const UnitShape* shape = nullptr;
};

struct AttemptOutcome {
    // A layout of base + 1 circles that passed `accept`, as it made it.
    std::optional<std::vector<Centre>> layout;
    std::uint64_t evaluations = 0; // spent
};

// Monotonic basin hopping on the overlap penalty of base + 1 circles: repair, then perturb
// (move the worst circle into the widest gap, shake the circles around an overlap, shake a
// stretch of the boundary) and keep a perturbation only when the repaired penalty drops,
// until the penalty vanishes or the budget is spent. `interrupted` is asked before every
// evaluation.
// `accept` is the final check of a candidate (interleaved x, y): the layout in units of
// length as exported, or nothing when it does not pass.
using Acceptance = std::function<std::optional<std::vector<Centre>>(const std::vector<double>&)>;
AttemptOutcome tryOneMore(const AttemptPlan& plan, RandomStream random,
                          const std::function<bool()>& interrupted, const Acceptance& accept);

} // namespace cercles::packing
