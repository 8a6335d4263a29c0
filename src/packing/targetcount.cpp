#include "packing/targetcount.h"

#include "packing/gapfinder.h"

#include <cmath>
#include <numeric>

namespace cercles::packing {

namespace {

constexpr double kSpacing = 2;
// A missed count is stepped down from only when the area of the smallest container met holds
// at least this many circles fewer: just above the plate, the next stretches may still fit.
constexpr std::size_t kStepDownShortfall = 2;

} // namespace

std::optional<FittedLayout> TargetCount::closest(std::size_t best) const
{
    const std::size_t sought = count(best);
    if (closest_ && closest_->xy.size() / 2 == sought)
        return closest_;
    if (above_ && above_->xy.size() / 2 == sought)
        return above_;
    return std::nullopt;
}

void TargetCount::update(std::size_t sought, std::size_t best,
                         const std::optional<FittedLayout>& met, bool reached)
{
    if (reached && met) {
        count_ = std::max(best + 1, estimatedCapacity(sought, met->centreLimit, centreLimit_));
        closest_.reset();
        if (above_ && above_->xy.size() / 2 <= best)
            above_.reset();
        return;
    }
    if (best >= sought) {
        count_ = best + 1;
        closest_.reset();
        return;
    }
    count_ = sought;
    if (!met || met->xy.size() / 2 != sought)
        return;
    closest_ = met;
    const std::size_t capacity = estimatedCapacity(sought, met->centreLimit, centreLimit_);
    if (sought > best + 1 && capacity + kStepDownShortfall <= sought) {
        count_ = std::max(best + 1, capacity);
        above_ = met;
        closest_ = withoutFarthest(*met, sought - count_);
    }
}

std::size_t estimatedCapacity(std::size_t count, double fittedLimit, double centreLimit)
{
    const double scale = (centreLimit + 1) / (fittedLimit + 1);
    const double estimate = static_cast<double>(count) * scale * scale;
    if (!std::isfinite(estimate) || estimate < 0)
        return 0;
    // A hair over, against the rounding of a ratio that is one exactly.
    return static_cast<std::size_t>(std::floor(estimate + 1e-9));
}

std::vector<double> withCirclesInGaps(const std::vector<double>& layout, double centreLimit,
                                      std::size_t extra)
{
    std::vector<double> xy = layout;
    if (extra == 0)
        return xy;
    const std::vector<Gap> gaps = widestGaps(layout, centreLimit, extra);
    for (std::size_t k = 0; k < extra; ++k) {
        if (gaps.empty()) {
            // No gap in a full disc: at the centre, for the settling to push out.
            xy.push_back(0);
            xy.push_back(0);
            continue;
        }
        const Gap& gap = gaps[k % gaps.size()];
        // Gaps used again take their circle a little aside, so that no two coincide.
        const double aside = 0.5 * static_cast<double>(k / gaps.size());
        xy.push_back(gap.x + aside);
        xy.push_back(gap.y);
    }
    return xy;
}

FittedLayout withoutFarthest(const FittedLayout& layout, std::size_t fewer)
{
    const std::size_t count = layout.xy.size() / 2;
    if (fewer == 0)
        return layout;
    if (fewer >= count)
        return {};
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto distance = [&](std::size_t k) { return std::hypot(layout.xy[2 * k], layout.xy[2 * k + 1]); };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    std::vector<double> xy;
    xy.reserve(2 * (count - fewer));
    for (std::size_t k = 0; k < count - fewer; ++k) {
        xy.push_back(layout.xy[2 * order[k]]);
        xy.push_back(layout.xy[2 * order[k] + 1]);
    }
    return fitted(xy, kSpacing);
}

} // namespace cercles::packing
