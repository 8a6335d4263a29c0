#pragma once

#include "packing/plateshape.h"

#include <functional>
#include <vector>

namespace cercles::packing {

// Concentric rings spaced `pitch` apart from one limit of the band (the outer limit inward,
// or the opening's limit outward, whichever holds more), as many centres on each as fit a
// pitch apart, each ring turned to lose the fewest to the fixing holes, which take the rest.
// The yardstick a maker would lay out by hand on a ring light or a bolt-circle plate.
// `interrupted` is asked between rings; the rings laid out until then are returned.
std::vector<Centre> bandRings(const PlateShape& shape, double pitch, double tolerance,
                              const std::function<bool()>& interrupted = {});

} // namespace cercles::packing
