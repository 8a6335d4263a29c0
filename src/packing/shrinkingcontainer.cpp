#include "packing/shrinkingcontainer.h"

#include <LBFGS.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace cercles::packing {

namespace {

// The weights of the steps: each a hundredth of the last, down to overlaps of the order of
// 1e-11 of a diameter, far below what the export's ten decimals can show.
constexpr double kLastWeight = 1e-13;
constexpr double kWeightStep = 1e-2;

// Thrown by the objective at a point that is not finite, which ends the step.
struct NotFinite : std::runtime_error {
    NotFinite() : std::runtime_error("not finite") {}
};

// The objective L-BFGS sees: positions then the centre limit in one vector.
class Objective {
public:
    // The limit is counted from `origin`: at small weights the value is then the sum of two
    // small terms instead of a small one lost in the rounding of a large one.
    Objective(OverlapPenalty& penalty, double weight, double origin)
        : penalty_(penalty), weight_(weight), origin_(origin)
    {
    }

    double operator()(const Eigen::VectorXd& z, Eigen::VectorXd& gradient)
    {
        // At the smallest weights a line search may step to where nothing is finite, and it
        // goes on from there: its comparisons all fail, so it widens the step to its limit, and
        // the minimisation iterates on to its own, every circle then in one cell of the
        // neighbour grid. At 600 circles one such step took 8 s of a 10 s search.
        if (!z.allFinite())
            throw NotFinite();
        const long count = (z.size() - 1) / 2;
        const double limit = z[2 * count];
        gradient.resize(z.size());
        penalty_.setCentreLimit(limit);
        const OverlapPenalty::Evaluation e =
            penalty_.evaluate(z.data(), static_cast<std::size_t>(count), gradient.data());
        // A proximal term keeps curvature along the limit when no circle touches the
        // container (the weight alone is linear there), and vanishes where the steps settle.
        const double moved = limit - origin_;
        gradient[2 * count] = e.limitSlope + weight_ * (1 + 2 * moved);
        const double value = e.value + weight_ * (moved + moved * moved);
        if (!std::isfinite(value))
            throw NotFinite();
        return value;
    }

private:
    OverlapPenalty& penalty_;
    double weight_;
    double origin_;
};

} // namespace

ShrinkingContainer::ShrinkingContainer(double spacing, double startLimit)
    : penalty_(spacing, startLimit)
{
}

void ShrinkingContainer::settle(std::vector<double>& xy, double& limit, double from, bool thorough)
{
    LBFGSpp::LBFGSParam<double> parameters;
    parameters.m = 10;
    parameters.epsilon_rel = 0;
    parameters.past = thorough ? 0 : 3;
    parameters.delta = 1e-12;
    parameters.max_iterations = thorough ? 3000 : 400;
    parameters.max_linesearch = 40;
    parameters.linesearch = LBFGSpp::LBFGS_LINESEARCH_BACKTRACKING_STRONG_WOLFE;

    const long size = static_cast<long>(xy.size()) + 1;
    Eigen::VectorXd z(size);
    std::copy(xy.begin(), xy.end(), z.data());
    z[size - 1] = limit;
    for (double weight = from; weight >= kLastWeight * 0.999; weight *= kWeightStep) {
        // Each step starts with the container touching the farthest circle: a container clear
        // of every circle has nothing but the weight to pull it in, and no curvature for
        // L-BFGS to go by.
        double farthest = 0;
        for (long k = 0; k + 1 < size - 1; k += 2)
            farthest = std::max(farthest, std::hypot(z[k], z[k + 1]));
        z[size - 1] = std::min(z[size - 1], farthest);
        Objective objective(penalty_, weight, z[size - 1]);
        // A step's gradient is of the order of its weight: settled well below it.
        parameters.epsilon = 1e-3 * weight;
        LBFGSpp::LBFGSSolver<double, LBFGSpp::LineSearchNocedalWright> solver(parameters);
        Eigen::VectorXd trial = z;
        double reached = 0;
        try {
            solver.minimize(objective, trial, reached);
        } catch (const SearchInterrupted&) {
            throw;
        } catch (const NotFinite&) {
            // Nothing of the step is kept: the layout stays as the step before left it.
            continue;
        } catch (const std::exception&) {
            // The line search gave up near a jammed minimum: where it stopped is still a
            // layout, only less settled.
        }
        if (!trial.allFinite())
            continue;
        z = trial;
        std::copy(z.data(), z.data() + size - 1, xy.begin());
        limit = z[size - 1];
    }
}

FittedLayout fitted(const std::vector<double>& xy, double spacing)
{
    const std::size_t count = xy.size() / 2;
    // The closest pair by a sweep along X: only pairs closer than the spacing in X matter.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return xy[2 * a] < xy[2 * b]; });
    double closest = spacing;
    for (std::size_t a = 0; a < count; ++a) {
        const std::size_t i = order[a];
        for (std::size_t b = a + 1; b < count && xy[2 * order[b]] - xy[2 * i] < closest; ++b) {
            const std::size_t j = order[b];
            closest = std::min(closest, std::hypot(xy[2 * j] - xy[2 * i], xy[2 * j + 1] - xy[2 * i + 1]));
        }
    }
    FittedLayout layout;
    // Coincident centres cannot be parted by spreading: no container fits them.
    if (!(closest > 0)) {
        layout.centreLimit = std::numeric_limits<double>::infinity();
        return layout;
    }
    const double factor = std::max(1.0, spacing / closest);
    layout.xy.resize(xy.size());
    for (std::size_t k = 0; k < xy.size(); ++k)
        layout.xy[k] = xy[k] * factor;
    for (std::size_t i = 0; i < count; ++i)
        layout.centreLimit = std::max(layout.centreLimit, std::hypot(layout.xy[2 * i], layout.xy[2 * i + 1]));
    return layout;
}

} // namespace cercles::packing
