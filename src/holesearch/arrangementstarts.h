#pragma once

#include "searchtexts.h"

#include "packing/packing.h"

#include <atomic>
#include <optional>
#include <vector>

namespace cercles {

// The holes of the window's two arrangements on the same texts, the search's starts and its
// yardsticks; an arrangement whose run stops at an error gives none.
struct ArrangementStarts {
    std::optional<std::vector<packing::Centre>> concentric;
    std::optional<std::vector<packing::Centre>> honeycomb;
};

// `stop`, when set before an arrangement runs, leaves it out: each run takes up to a second
// on the largest plates and cannot be cut short.
ArrangementStarts arrangementStarts(const SearchTexts& texts,
                                    const std::atomic<bool>* stop = nullptr);

} // namespace cercles
