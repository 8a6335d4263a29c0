#pragma once

#include "packing/lanes.h"
#include "packing/neighbourlist.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cercles::packing {

// The listed pairs of a neighbour list, laid out for one pass per evaluation that reads both
// centres, pushes them apart and adds the push to both gradients at once. Pairs are ordered
// so that neighbouring pairs seldom share a circle: the gradient's updates then do not wait
// on one another. The sums come in four running parts, in the same order whether the pairs
// go four at a time or one by one, so that both give the same bits.
class PairTerms {
public:
    // Takes the pairs of `list` as they are now; called after each rebuild.
    void pack(const NeighbourList& list);

    // The squared overlaps of the pairs closer than `spacing`, moving circles at `xy` and
    // fixed ones at `fixed`; their gradient added to `gradient`.
    double add(const double* xy, const double* fixed, double spacing, double* gradient,
               Lanes lanes = Lanes::Widest) const;

private:
    // One kind of pair (moving-moving or moving-fixed) as two columns of the offsets of the
    // circles' x in the positions (twice their numbers).
    struct Column {
        std::vector<std::uint32_t> first;
        std::vector<std::uint32_t> second;
    };
    void packColumn(const std::vector<NeighbourList::Pair>& pairs, Column& column);

    Column inner_;
    Column withFixed_;
};

} // namespace cercles::packing
