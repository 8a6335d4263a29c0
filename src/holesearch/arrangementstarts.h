#pragma once

#include "searchtexts.h"

#include "packing/packing.h"

#include <optional>
#include <vector>

namespace cercles {

// The holes of the window's two arrangements on the same texts, the search's starts and its
// yardsticks; an arrangement whose run stops at an error gives none.
struct ArrangementStarts {
    std::optional<std::vector<packing::Centre>> concentric;
    std::optional<std::vector<packing::Centre>> honeycomb;
};

ArrangementStarts arrangementStarts(const SearchTexts& texts);

} // namespace cercles
