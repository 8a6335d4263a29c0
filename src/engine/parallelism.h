#pragma once

#include <cstdint>
#include <limits>

namespace cercles {

// How a layout run shares its work among threads. Rings (concentric) and rows (honeycomb)
// are computed in chunks on worker threads and emitted in their serial order, so the result
// is the serial run's whatever is chosen here.
struct Parallelism {
    // The work from which a run uses threads: the holes of all rings, the candidate positions
    // of all rows. Below it, starting them costs more than they save: the shared run was
    // measured to win from about 10,000 concentric holes and 20,000 honeycomb positions.
    std::int64_t ringHolesFrom = 16'384;
    std::int64_t rowPositionsFrom = 24'576;
    // The work a chunk gathers before it is handed to a thread; a chunk holds at least one
    // ring or row.
    std::int64_t chunk = 2048;

    static constexpr Parallelism serial()
    {
        constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();
        return {never, never, never};
    }
    static constexpr Parallelism always(std::int64_t chunk = 1) { return {0, 0, chunk}; }
};

} // namespace cercles
