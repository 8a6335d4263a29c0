#pragma once

#include "packing/overlappenalty.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cercles::packing {

// Unit circles, `spacing` apart, in a disc whose radius is one more variable of the
// minimisation: the overlaps' penalty plus a small weight times the centre limit, so that
// the container shrinks with the layout instead of being bisected. The weight is lowered in
// steps; each step's overlaps are about as small as its weight. Positions are interleaved.
class ShrinkingContainer {
public:
    ShrinkingContainer(double spacing, double startLimit);

    // Called before every evaluation; throws SearchInterrupted to end the minimisation.
    void setInterruption(std::function<void()> check) { penalty_.setInterruption(std::move(check)); }

    // Minimises from `xy` and `limit` and leaves there the last step's result (also when
    // SearchInterrupted comes through, then the step before's). `from` is the weight of the
    // first step: a large one lets a perturbed layout reorganise. A thorough settling goes on
    // until the gradient vanishes, which near a jammed layout takes thousands of iterations;
    // otherwise each step ends once the value stalls.
    void settle(std::vector<double>& xy, double& limit, double from = 1e-2, bool thorough = false);

    std::uint64_t evaluations() const { return penalty_.evaluations(); }

private:
    OverlapPenalty penalty_;
};

// The layout spread by the least factor that parts every pair by `spacing`, and the distance
// of its farthest centre: a container it fits exactly, whatever the overlaps left.
struct FittedLayout {
    std::vector<double> xy;
    double centreLimit = 0;
};
FittedLayout fitted(const std::vector<double>& xy, double spacing);

} // namespace cercles::packing
