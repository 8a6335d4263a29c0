/*
 * Tries to turn a layout that fits into one with a circle more, by lowering an overlap penalty and
 * perturbing what remains stuck. tryOneMore splits the circles into moving and fixed ones, repairs
 * the moving ones, then loops: perturb a copy, repair it, keep it only if its penalty is lower.
 * The loop ends when the acceptance check passes a layout, or when an exception thrown from inside
 * an evaluation signals a spent budget or an interruption. All positions are interleaved x, y in
 * units of the circle radius, and the random stream is shared by every step, so the order of draws
 * affects the result.
 */
#include "packing/onemoreattempt.h"

#include "packing/overlappenalty.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace cercles::packing {

namespace {

using Positions = Eigen::VectorXd;

// The square root spreads the circles evenly over the area: a draw of 0.25 gives half the limit,
// and the disc of that radius holds a quarter of the area. Without it they would crowd the middle.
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

// Fixed circles come first, so moving circle k has index fixed.size() / 2 + k in the result.
// moveWorstIntoGap relies on this order.
std::vector<double> joined(const std::vector<double>& fixed, const Positions& moving)
{
    std::vector<double> all = fixed;
    all.insert(all.end(), moving.data(), moving.data() + moving.size());
    return all;
}

// The circle carrying the most penalty, moved to the widest gap the others leave (near the
// focus when only some circles move).
void moveWorstIntoGap(OverlapPenalty& penalty, const std::vector<double>& fixed,
                      const Gap& region, Positions& xy, RandomStream& random)
{
    const std::vector<double> share = penalty.shares(xy);
    // The first of equal shares wins. There must be at least one moving circle, which
    // startingLayout ensures.
    const std::size_t worst = static_cast<std::size_t>(
        std::max_element(share.begin(), share.end()) - share.begin());
    // The worst circle is named by its place in the joined list: with 10 fixed circles, moving
    // circle 4 is number 14.
    const std::vector<Gap> gaps = widestGaps(joined(fixed, xy), penalty.centreLimit(), 3,
                                             fixed.size() / 2 + worst, region, penalty.shape());
    // With no gap to offer, the trial stays equal to the current layout.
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
    // Copied before the loop, because the chosen circle is itself shaken and the distances must be
    // taken from where it stood.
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
void shakeBoundary(const OverlapPenalty& penalty, const Gap* focus, Positions& xy,
                   RandomStream& random)
{
    const double limit = penalty.centreLimit();
    const double depth = random.uniform(1.5, 4);
    const double middle = focus ? std::atan2(focus->y, focus->x) + random.uniform(-0.3, 0.3)
                                : random.uniform(-std::numbers::pi, std::numbers::pi);
    // An arc length divided by the radius gives the angle: a draw of 6 at limit 20 reaches 0.3
    // radians to each side. The divisor is at least 1 for tiny plates, and half a turn each way
    // already covers the whole edge.
    const double halfArc = std::min(std::numbers::pi, random.uniform(3, 12) / std::max(limit, 1.0));
    const double amplitude = random.uniform(0.05, 0.4);
    for (long i = 0; i < xy.size() / 2; ++i) {
        const double x = xy[2 * i];
        const double y = xy[2 * i + 1];
        double off = std::abs(std::atan2(y, x) - middle);
        // Takes the shorter way round: angles 3 and -3 differ by 6, but lie only about 0.28 apart
        // across the half turn.
        off = std::min(off, 2 * std::numbers::pi - off);
        if (std::hypot(x, y) >= limit - depth && off <= halfArc) {
            xy[2 * i] += random.uniform(-amplitude, amplitude);
            xy[2 * i + 1] += random.uniform(-amplitude, amplitude);
        }
    }
}

// Every circle drawn towards the middle by a fraction of a diameter at the edge: the
// overlaps spread over the whole layout, which then settles anew.
void squeeze(Positions& xy, RandomStream& random)
{
    // Starting at 1 avoids a division by zero and keeps the factor at 0.2 or more. With the
    // farthest circle at 20 and a draw of 0.4, the factor is 0.98: that circle comes in by 0.4,
    // one at 10 by 0.2.
    double farthest = 1;
    for (long i = 0; i < xy.size() / 2; ++i)
        farthest = std::max(farthest, std::hypot(xy[2 * i], xy[2 * i + 1]));
    const double factor = 1 - random.uniform(0.1, 0.8) / farthest;
    xy *= factor;
}

// The circles of base + 1 split into those that move and those that stay, as the plan says.
struct StartingLayout {
    std::vector<double> moving;
    std::vector<double> fixed;
    Gap focus;
    // True while only the circles around the focus move. Scatter or a fully random start turns it
    // off, and then fixed is empty.
    bool local = false;
};

StartingLayout startingLayout(const AttemptPlan& plan, std::size_t count, RandomStream& random)
{
    StartingLayout start;
    std::vector<double> all;
    start.local = plan.freeRadius > 0;
    if (plan.insertAt) {
        all = plan.base;
        all.push_back(plan.insertAt->x);
        all.push_back(plan.insertAt->y);
        start.focus = *plan.insertAt;
        // Every circle has left its place, the new one included, so none may be held fixed.
        if (plan.scatter > 0) {
            for (double& coordinate : all)
                coordinate += random.uniform(-plan.scatter, plan.scatter);
            start.local = false;
        }
    } else {
        const Positions scattered = randomLayout(count, plan.centreLimit, random);
        all.assign(scattered.data(), scattered.data() + scattered.size());
        start.local = false;
    }
    // The order of the base is not kept: circles are regrouped by side, each side in its original
    // order.
    for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
        const bool moves = !start.local || std::hypot(all[i] - start.focus.x,
                                                      all[i + 1] - start.focus.y) <= plan.freeRadius;
        std::vector<double>& side = moves ? start.moving : start.fixed;
        side.push_back(all[i]);
        side.push_back(all[i + 1]);
    }
    if (start.moving.empty()) {
        // A focus away from every circle: nothing local to repair, so everything moves.
        start.moving = all;
        start.fixed.clear();
        start.local = false;
    }
    return start;
}

// One perturbation, of a kind drawn at random.
void perturb(OverlapPenalty& penalty, const StartingLayout& start, const Gap& region,
             Positions& trial, RandomStream& random)
{
    // One draw picks the kind: roughly 10% squeeze, 20% gap, 45% overlap, 25% boundary. In a local
    // repair the squeeze, which scales the whole layout, is left out and its share goes to the gap
    // move.
    const double move = random.uniform();
    if (!start.local && move < 0.1)
        squeeze(trial, random);
    else if (move < 0.3)
        moveWorstIntoGap(penalty, start.fixed, region, trial, random);
    else if (move < 0.75)
        shakeAroundOverlap(penalty, trial, random);
    else
        shakeBoundary(penalty, start.local ? &start.focus : nullptr, trial, random);
}

} // namespace

// The outcome has a layout only if accept returned one; running out of budget is an ordinary end,
// not an error for the caller.
AttemptOutcome tryOneMore(const AttemptPlan& plan, RandomStream random,
                          const std::function<bool()>& interrupted, const Acceptance& accept)
{
    const std::size_t count = plan.base.size() / 2 + 1;
    // Unit circles touch at distance 2. Aiming one margin wider, and half a margin inside the
    // limit, leaves room for the small overlaps a repair ends with.
    OverlapPenalty penalty(2 + plan.margin, plan.centreLimit - plan.margin / 2);
    penalty.setShape(plan.shape);
    penalty.setInterruption([&] {
        if (penalty.evaluations() >= plan.evaluations || (interrupted && interrupted()))
            throw SearchInterrupted{};
    });
    // Contacts exactly at the pitch (a lattice's) keep an overlap of one margin each.
    const double mayFit = 16 * plan.margin * plan.margin * static_cast<double>(count);
    const StartingLayout start = startingLayout(plan, count, random);
    std::optional<std::vector<Centre>> accepted;
    auto fitting = [&](const Positions& xy, double value) {
        // The cheap comparison spares the full check for layouts that are clearly still
        // overlapping.
        if (value > mayFit)
            return false;
        accepted = accept(joined(start.fixed, xy));
        return accepted.has_value();
    };
    // Must come before the first evaluation, or the moving circles would be repaired without
    // regard to those that stay.
    penalty.setFixed(start.fixed);
    const Gap region{start.focus.x, start.focus.y, start.local ? plan.freeRadius : 0};

    AttemptOutcome outcome;
    Positions current =
        Eigen::Map<const Positions>(start.moving.data(), static_cast<long>(start.moving.size()));
    try {
        double value = minimisePenalty(penalty, current);
        // There is no other exit than a fitting layout or the exception from the penalty's
        // interruption check.
        while (!fitting(current, value)) {
            Positions trial = current;
            perturb(penalty, start, region, trial, random);
            const double reached = minimisePenalty(penalty, trial);
            // A trial that is no better is dropped, and the next perturbation starts again from
            // the same current layout.
            if (reached < value) {
                current = std::move(trial);
                value = reached;
            }
        }
        outcome.layout = std::move(accepted);
    } catch (const SearchInterrupted&) {
    }
    // Read after both ways out, so the work spent is reported for failed attempts too.
    outcome.evaluations = penalty.evaluations();
    return outcome;
}

} // namespace cercles::packing
