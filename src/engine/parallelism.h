#pragma once

#include <cstdint>
#include <limits>

namespace cercles {

// How a layout run shares its work among threads. Rings (concentric) and rows (honeycomb)
// are computed in chunks on worker threads and emitted in their serial order, so the result
// is the serial run's whatever is chosen here.
struct Parallelism {
    // The work (holes of all rings, or candidate positions of all rows) from which the run
    // uses threads; below it, starting them costs more than they save.
    std::int64_t from = 16384;
    // The work a chunk gathers before it is handed to a thread; a chunk holds at least one
    // ring or row.
    std::int64_t chunk = 4096;

    static constexpr Parallelism serial()
    {
        return {std::numeric_limits<std::int64_t>::max(), 0};
    }
    static constexpr Parallelism always(std::int64_t chunk = 1) { return {0, chunk}; }
};

} // namespace cercles
