#pragma once

#include "layouttargets.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace cercles {

// The steps both layouts begin with: the outcome emptied, the canvas repainted, both tables
// cleared and headed, then the three lengths parsed in the order D, d, e, each turned into the
// run's double by `store` before the next is parsed.
std::array<double, 3> startRun(const LayoutInput& input, const LayoutTargets& targets,
                               LayoutOutcome& outcome,
                               std::initializer_list<std::string_view> ringHeader,
                               std::string_view coordinateHeader,
                               const std::function<double(long double)>& store);

} // namespace cercles
