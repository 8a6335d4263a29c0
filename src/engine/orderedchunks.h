#pragma once

#include "runoutput.h"

#include <cstddef>
#include <functional>

namespace cercles {

// Runs the parts 0 … count − 1 of a layout run so that `out` sees exactly what running them
// one after the other would make: on the calling thread when `parallel` is false; otherwise
// each part is made on a worker thread into a record and the records are replayed into `out`
// in order, on the calling thread, which alone ever touches `out`. The first part that fails
// is replayed up to its error, which is then raised; nothing of the parts after it reaches
// `out`.
void runChunksInOrder(std::size_t count, bool parallel, RunOutput& out,
                      const std::function<void(std::size_t part, RunOutput& into)>& makePart);

} // namespace cercles
