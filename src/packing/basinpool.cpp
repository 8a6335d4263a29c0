/*
 * Keeps a bounded set of layouts from distinct basins and merges each round of results into it.
 * Hops are settled first, while member indices still match the parents the offers carry; fresh
 * starts then compete for room. The `improved` flag lives within one update: it shields a member
 * from eviction as stale, then resets its count.
 */
#include "packing/basinpool.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

BasinPool::BasinPool(std::size_t capacity, unsigned patience)
    : capacity_(std::max<std::size_t>(capacity, 1)), patience_(patience)
{
}

// Relative to the larger limit: at 10, limits up to 1e-8 apart match. An empty pool gives kFresh.
std::size_t BasinPool::sameBasin(double limit) const
{
    for (std::size_t k = 0; k < members_.size(); ++k) {
        const double other = members_[k].layout.centreLimit;
        if (std::abs(limit - other) <= kSameBasin * std::max(limit, other))
            return k;
    }
    return kFresh;
}

void BasinPool::update(std::vector<Offer> offers)
{
    const auto smaller = [](const Member& a, const Member& b) {
        return a.layout.centreLimit < b.layout.centreLimit;
    };
    const std::size_t before = members_.size();
    // Points into `offers`, which must not grow or be reordered meanwhile.
    std::vector<Offer*> fresh;
    for (Offer& offer : offers) {
        const double limit = offer.layout.centreLimit;
        if (offer.layout.xy.empty() || !std::isfinite(limit))
            continue;
        // Tested before the parent, so a hop landing in another member's basin leaves its parent
        // alone.
        if (const std::size_t same = sameBasin(limit); same != kFresh) {
            if (limit < members_[same].layout.centreLimit) {
                members_[same].layout = std::move(offer.layout);
                members_[same].improved = true;
            }
        } else if (offer.parent < before) {
            if (limit < members_[offer.parent].layout.centreLimit) {
                members_[offer.parent].layout = std::move(offer.layout);
                members_[offer.parent].improved = true;
            }
        } else {
            fresh.push_back(&offer);
        }
    }
    // The smallest fresh starts first, the earliest among equals.
    std::stable_sort(fresh.begin(), fresh.end(), [](const Offer* a, const Offer* b) {
        return a->layout.centreLimit < b->layout.centreLimit;
    });
    for (Offer* offer : fresh) {
        const double limit = offer->layout.centreLimit;
        // An earlier fresh start of this round may have founded the same basin.
        if (sameBasin(limit) != kFresh)
            continue;
        if (members_.size() < capacity_) {
            members_.push_back({std::move(offer->layout), 0, true});
            continue;
        }
        const auto smallest = std::min_element(members_.begin(), members_.end(), smaller);
        Member* place = nullptr;
        // The largest stale member goes, even to a fresh start with a larger limit; the smallest
        // is exempt.
        for (Member& member : members_) {
            if (&member == &*smallest || member.staleRounds < patience_ || member.improved)
                continue;
            if (!place || member.layout.centreLimit > place->layout.centreLimit)
                place = &member;
        }
        // With no stale line to drop, the newcomer must beat the largest member, which at capacity
        // 1 is also the best.
        if (!place) {
            const auto largest = std::max_element(members_.begin(), members_.end(), smaller);
            if (limit < largest->layout.centreLimit)
                place = &*largest;
        }
        if (place)
            *place = {std::move(offer->layout), 0, true};
    }
    // Counts rise after places are given out: with patience 2, a member can go as stale in the
    // third update after its last improvement.
    for (Member& member : members_) {
        member.staleRounds = member.improved ? 0 : member.staleRounds + 1;
        member.improved = false;
    }
    std::stable_sort(members_.begin(), members_.end(), smaller);
}

} // namespace cercles::packing
