#pragma once

#include "packing/shrinkingcontainer.h"

#include <cstddef>
#include <vector>

namespace cercles::packing {

// A few layouts in distinct basins, each the head of its own line of attempts. Up to a
// hundred circles or so the best packings lie in basins far apart, and a search that only
// ever hops from its best layout stays in the first deep one it finds; lines from several
// basins, and fresh starts that may found new ones, keep other basins in play. Two layouts
// are taken as the same basin when their limits agree to a relative kSameBasin: the contact
// polish makes each exact to its basin's optimum, far closer than that.
class BasinPool {
public:
    static constexpr std::size_t kFresh = static_cast<std::size_t>(-1);
    static constexpr double kSameBasin = 1e-9;

    // At most `capacity` lines; one dropped after `patience` rounds without improving when a
    // fresh start can take its place (never the best one).
    BasinPool(std::size_t capacity, unsigned patience);

    struct Offer {
        FittedLayout layout;
        std::size_t parent = kFresh; // the member it hopped from, or kFresh
    };

    // One round's results, the members numbered as before it. A result in the basin of a
    // member replaces it when smaller; a new basin replaces its parent when smaller, and a
    // fresh start takes a free place, a stale line's or one smaller than the largest member.
    // Members are then sorted, smallest first.
    void update(std::vector<Offer> offers);

    std::size_t size() const { return members_.size(); }
    const FittedLayout& member(std::size_t k) const { return members_[k].layout; }

private:
    struct Member {
        FittedLayout layout;
        unsigned staleRounds = 0;
        bool improved = false;
    };
    std::size_t sameBasin(double limit) const;

    std::size_t capacity_;
    unsigned patience_;
    std::vector<Member> members_;
};

} // namespace cercles::packing
