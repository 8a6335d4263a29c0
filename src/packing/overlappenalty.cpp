/*
 * Measures how far circles overlap each other, fixed circles, the plate limit and an optional
 * shape, and drives the moving ones towards zero penalty. evaluate sums the terms and the gradient
 * for the minimiser, while shares spreads the overlaps over the circles to show which are worst.
 * Both go through refresh, which keeps the neighbour lists and their packed form in step.
 * minimisePenalty runs the L-BFGS solver in short rounds on top of this and changes the caller's
 * layout only when the penalty drops.
 */
#include "packing/overlappenalty.h"

#include <LBFGS.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace cercles::packing {

namespace {

// How far past the spacing pairs are listed, as a fraction of it: a wider skin means fewer
// rebuilds but more pairs to look at in every evaluation.
constexpr double kSkin = 0.15;

} // namespace

// A negative limit counts as zero for the extent, so the grid still covers one spacing each way.
OverlapPenalty::OverlapPenalty(double spacing, double centreLimit)
    : spacing_(spacing), centreLimit_(centreLimit),
      neighbours_(spacing, kSkin * spacing, std::max(centreLimit, 0.0) + spacing)
{
}

void OverlapPenalty::setFixed(std::vector<double> xy)
{
    neighbours_.setFixed(xy);
}

void OverlapPenalty::refresh(const double* xy, std::size_t count)
{
    // update reports a rebuild only once. If a caller updated the lists without packing, the next
    // evaluation would see them as current and use terms packed from old pairs.
    if (neighbours_.update(xy, count))
        terms_.pack(neighbours_);
}

template <typename Pairwise, typename WithFixed>
void OverlapPenalty::forEachOverlap(const double* xy, std::size_t count, Pairwise pairwise,
                                    WithFixed withFixed)
{
    refresh(xy, count);
    const double limit = spacing_ * spacing_;
    for (const NeighbourList::Pair& pair : neighbours_.pairs()) {
        const double dx = xy[2 * pair.i] - xy[2 * pair.j];
        const double dy = xy[2 * pair.i + 1] - xy[2 * pair.j + 1];
        const double squared = dx * dx + dy * dy;
        // The list reaches past the spacing by the skin, so pairs that do not overlap are expected
        // here and skipped.
        if (squared < limit)
            pairwise(pair.i, pair.j, dx, dy, squared);
    }
    const double* fixed = neighbours_.fixed().data();
    for (const NeighbourList::Pair& pair : neighbours_.fixedPairs()) {
        const double dx = xy[2 * pair.i] - fixed[2 * pair.j];
        const double dy = xy[2 * pair.i + 1] - fixed[2 * pair.j + 1];
        const double squared = dx * dx + dy * dy;
        if (squared < limit)
            withFixed(pair.i, dx, dy, squared);
    }
}

double OverlapPenalty::operator()(const Eigen::VectorXd& xy, Eigen::VectorXd& gradient)
{
    // resize does not zero the entries, so evaluate receives a gradient with old or unset values.
    gradient.resize(xy.size());
    return evaluate(xy.data(), static_cast<std::size_t>(xy.size()) / 2, gradient.data()).value;
}

OverlapPenalty::Evaluation OverlapPenalty::evaluate(const double* p, std::size_t count,
                                                    double* g)
{
    // Called before the count goes up and before any work, so an exception from it leaves the
    // lists untouched and the evaluation uncounted.
    if (check_)
        check_();
    ++evaluations_;
    const BoundaryTerms boundary = boundaryTerms(p, count, centreLimit_, g, lanes_);
    Evaluation result{boundary.value, boundary.limitSlope};
    refresh(p, count);
    result.value += terms_.add(p, neighbours_.fixed().data(), spacing_, g, lanes_);
    if (shape_)
        result.value += shapePenalty(*shape_, p, count, g, nullptr);
    return result;
}

// A pair's squared overlap goes in full to both circles, so the shares rank circles rather than
// divide a total. At spacing 2, a distance of 1.9 adds 0.01 to each. It neither counts as an
// evaluation nor asks for interruption.
std::vector<double> OverlapPenalty::shares(const Eigen::VectorXd& xy)
{
    const std::size_t count = static_cast<std::size_t>(xy.size()) / 2;
    std::vector<double> share(count, 0.0);
    const double* p = xy.data();
    for (std::size_t i = 0; i < count; ++i) {
        const double over = std::hypot(p[2 * i], p[2 * i + 1]) - centreLimit_;
        if (over > 0)
            share[i] += over * over;
    }
    forEachOverlap(
        p, count,
        [&](std::size_t i, std::size_t j, double, double, double squared) {
            const double overlap = spacing_ - std::sqrt(squared);
            share[i] += overlap * overlap;
            share[j] += overlap * overlap;
        },
        [&](std::size_t i, double, double, double squared) {
            const double overlap = spacing_ - std::sqrt(squared);
            share[i] += overlap * overlap;
        });
    if (shape_)
        shapePenalty(*shape_, p, count, nullptr, share.data());
    return share;
}

namespace {

// A round of iterations gaining less than this fraction ends a repair.
constexpr double kNegligibleGain = 1e-2;

} // namespace

double minimisePenalty(OverlapPenalty& penalty, Eigen::VectorXd& xy)
{
    LBFGSpp::LBFGSParam<double> parameters;
    parameters.m = 8;
    parameters.epsilon = 1e-13;
    // With no relative part, the gradient test does not loosen as the coordinates grow with the
    // plate.
    parameters.epsilon_rel = 0;
    parameters.max_iterations = 30;
    parameters.max_linesearch = 40;
    LBFGSpp::LBFGSSolver<double> solver(parameters);

    Eigen::VectorXd gradient(xy.size());
    double value = penalty(xy, gradient);
    // Jammed layouts creep towards a positive penalty for ever: stop once a round of
    // iterations gains less than a small fraction.
    for (int round = 0; round < 40 && value > 0; ++round) {
        const double before = value;
        // The solver works on a copy, since a round may end worse than it began or be cut short by
        // an exception.
        Eigen::VectorXd trial = xy;
        double reached = before;
        try {
            solver.minimize(penalty, trial, reached);
        } catch (const SearchInterrupted&) {
            // Passed on ahead of the general handler, so that an interruption is not mistaken for
            // a failed line search.
            throw;
        } catch (const std::exception&) {
            // The line search found no decrease: the point it stopped at may be worse.
            reached = penalty(trial, gradient);
        }
        if (reached < value) {
            xy = trial;
            value = reached;
        }
        // Going from 1 to 0.995 ends the repair, from 1 to 0.98 earns another round. A round
        // without any gain ends it too.
        if (value > before * (1 - kNegligibleGain))
            break;
    }
    return value;
}

} // namespace cercles::packing
