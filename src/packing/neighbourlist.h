#pragma once

#include "packing/cellgrid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cercles::packing {

// The pairs of circles that may be closer than `reach`: every pair within reach + skin when
// the list was made, so that the list stays complete until some circle has moved more than
// half the skin. A minimisation moves circles by tiny steps, so one list serves many
// evaluations, each then linear in the number of circles. Positions are interleaved x, y.
class NeighbourList {
public:
    struct Pair {
        std::uint32_t i;
        std::uint32_t j; // a moving circle, or a fixed one in fixedPairs()
    };

    // `extent`: the half side of the square the cells cover (circles beyond it still count).
    NeighbourList(double reach, double skin, double extent);

    // Circles that never move, listed against the moving ones.
    void setFixed(const std::vector<double>& xy);

    // Makes the lists complete for these positions, rebuilding them only when needed;
    // true when they were rebuilt.
    bool update(const double* xy, std::size_t count);

    const std::vector<Pair>& pairs() const { return pairs_; }
    const std::vector<Pair>& fixedPairs() const { return fixedPairs_; }
    const std::vector<double>& fixed() const { return fixed_; }
    const CellGrid& grid() const { return grid_; }
    std::uint64_t rebuilds() const { return rebuilds_; }

private:
    bool stale(const double* xy, std::size_t count) const;
    void rebuild(const double* xy, std::size_t count);

    double listed_; // reach + skin, squared
    double halfSkin_;
    CellGrid grid_;
    CellGrid fixedGrid_;
    std::vector<double> fixed_;
    std::vector<double> reference_; // the positions at the last rebuild
    std::vector<Pair> pairs_;
    std::vector<Pair> fixedPairs_;
    std::uint64_t rebuilds_ = 0;
};

} // namespace cercles::packing
