#pragma once

#include "searchtexts.h"

#include "packing/packing.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

namespace cercles {

// The holes of the window's two arrangements on the same texts, the search's starts and its
// yardsticks; an arrangement whose run stops at an error gives none.
struct ArrangementStarts {
    std::optional<std::vector<packing::Centre>> concentric;
    std::optional<std::vector<packing::Centre>> honeycomb;
};

// What ends the arrangements' runs early: the caller's stop, and the end of a timed budget.
struct StartsCutOff {
    const std::atomic<bool>* stop = nullptr;
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

// An arrangement still running when the stop or the deadline comes is cut short within a few
// thousand of its drawing calls and gives no start; one not yet run is left out.
ArrangementStarts arrangementStarts(const SearchTexts& texts, const StartsCutOff& cutOff = {});

} // namespace cercles
