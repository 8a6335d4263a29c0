#include "packing/onemoreattempt.h"

#include "packing/overlappenalty.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cercles::packing {

namespace {

using Positions = Eigen::VectorXd;

Positions randomLayout(std::size_t count, double limit, RandomStream& random)
{
    Positions xy(2 * static_cast<long>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const double r = limit * std::sqrt(random.uniform());
        const double angle = random.uniform(0, 2 * std::numbers::pi);
        xy[2 * static_cast<long>(i)] = r * std::cos(angle);
        xy[2 * static_cast<long>(i) + 1] = r * std::sin(angle);
    }
    return xy;
}

std::vector<double> toVector(const Positions& xy) { return {xy.data(), xy.data() + xy.size()}; }

// The circle carrying the most penalty, moved to the widest gap the others leave.
void moveWorstIntoGap(OverlapPenalty& penalty, Positions& xy, RandomStream& random)
{
    const std::vector<double> share = penalty.shares(xy);
    const std::size_t worst = static_cast<std::size_t>(
        std::max_element(share.begin(), share.end()) - share.begin());
    const std::vector<Gap> gaps = widestGaps(toVector(xy), penalty.centreLimit(), 3, worst);
    if (gaps.empty())
        return;
    const Gap& gap = gaps[random.below(gaps.size())];
    xy[2 * static_cast<long>(worst)] = gap.x;
    xy[2 * static_cast<long>(worst) + 1] = gap.y;
}

// Every circle within a few diameters of an overlapping one, moved at random.
void shakeAroundOverlap(OverlapPenalty& penalty, Positions& xy, RandomStream& random)
{
    const std::vector<double> share = penalty.shares(xy);
    std::vector<std::size_t> overlapping;
    for (std::size_t i = 0; i < share.size(); ++i)
        if (share[i] > 0)
            overlapping.push_back(i);
    if (overlapping.empty())
        return;
    const std::size_t centre = overlapping[random.below(overlapping.size())];
    const double cx = xy[2 * static_cast<long>(centre)];
    const double cy = xy[2 * static_cast<long>(centre) + 1];
    const double reach = random.uniform(2.5, 6);
    const double amplitude = random.uniform(0.1, 0.6);
    for (long i = 0; i < xy.size() / 2; ++i) {
        if (std::hypot(xy[2 * i] - cx, xy[2 * i + 1] - cy) <= reach) {
            xy[2 * i] += random.uniform(-amplitude, amplitude);
            xy[2 * i + 1] += random.uniform(-amplitude, amplitude);
        }
    }
}

// The circles of the outer rows over an arc of the plate, moved at random: the boundary is
// where a lattice wastes room.
void shakeBoundary(const OverlapPenalty& penalty, Positions& xy, RandomStream& random)
{
    const double limit = penalty.centreLimit();
    const double depth = random.uniform(1.5, 4);
    const double middle = random.uniform(-std::numbers::pi, std::numbers::pi);
    const double halfArc = std::min(std::numbers::pi, random.uniform(3, 12) / std::max(limit, 1.0));
    const double amplitude = random.uniform(0.05, 0.4);
    for (long i = 0; i < xy.size() / 2; ++i) {
        const double x = xy[2 * i];
        const double y = xy[2 * i + 1];
        double off = std::abs(std::atan2(y, x) - middle);
        off = std::min(off, 2 * std::numbers::pi - off);
        if (std::hypot(x, y) >= limit - depth && off <= halfArc) {
            xy[2 * i] += random.uniform(-amplitude, amplitude);
            xy[2 * i + 1] += random.uniform(-amplitude, amplitude);
        }
    }
}

} // namespace

AttemptOutcome tryOneMore(const AttemptPlan& plan, RandomStream random,
                          const std::function<bool()>& interrupted)
{
    const std::size_t count = plan.base.size() / 2 + 1;
    // Aiming past the limits by the margin leaves room for the rounding of the result.
    OverlapPenalty penalty(2 + plan.margin, plan.centreLimit - plan.margin / 2);
    penalty.setInterruption([&] {
        if (penalty.evaluations() >= plan.evaluations || (interrupted && interrupted()))
            throw SearchInterrupted{};
    });
    // Reached once every overlap is below a fifth of the margin.
    const double fits = plan.margin * plan.margin / 25;

    AttemptOutcome outcome;
    try {
        Positions current;
        if (plan.insertAt) {
            current.resize(static_cast<long>(2 * count));
            std::copy(plan.base.begin(), plan.base.end(), current.data());
            current[static_cast<long>(2 * count - 2)] = plan.insertAt->x;
            current[static_cast<long>(2 * count - 1)] = plan.insertAt->y;
        } else {
            current = randomLayout(count, plan.centreLimit, random);
        }
        double value = minimisePenalty(penalty, current);
        while (value > fits) {
            Positions trial = current;
            const double move = random.uniform();
            if (move < 0.3)
                moveWorstIntoGap(penalty, trial, random);
            else if (move < 0.75)
                shakeAroundOverlap(penalty, trial, random);
            else
                shakeBoundary(penalty, trial, random);
            const double reached = minimisePenalty(penalty, trial);
            if (reached < value) {
                current = std::move(trial);
                value = reached;
            }
        }
        if (penalty.worstOverlap(current) <= plan.margin / 4)
            outcome.layout = toVector(current);
    } catch (const SearchInterrupted&) {
    }
    outcome.evaluations = penalty.evaluations();
    return outcome;
}

} // namespace cercles::packing
