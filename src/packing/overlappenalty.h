#pragma once

#include "packing/cellgrid.h"
#include "packing/shapepenalty.h"

#include <Eigen/Core>

#include <cstdint>
#include <functional>
#include <vector>

namespace cercles::packing {

// Thrown out of an evaluation to end a minimisation: budget spent, time up or stopped.
struct SearchInterrupted {};

// The sum of the squared overlaps of unit circles, pairs needing `spacing` between centres
// and centres needing to stay within `centreLimit` of the origin, with its gradient: zero
// exactly when the circles fit. Positions are interleaved x, y.
class OverlapPenalty {
public:
    OverlapPenalty(double spacing, double centreLimit);

    // Called before every evaluation; throws SearchInterrupted to end the minimisation.
    void setInterruption(std::function<void()> check) { check_ = std::move(check); }

    // Circles that stay where they are: only their overlaps with the moving ones count.
    void setFixed(std::vector<double> xy);

    // The opening and the fixing holes, kept off by shapePenalty (none: a bare disc). Not
    // owned.
    void setShape(const UnitShape* shape) { shape_ = shape; }
    const UnitShape* shape() const { return shape_; }

    double operator()(const Eigen::VectorXd& xy, Eigen::VectorXd& gradient);

    // Each circle's share of the penalty (its pairs counted on both sides, plus its own
    // boundary term), without counting an evaluation.
    std::vector<double> shares(const Eigen::VectorXd& xy);

    std::uint64_t evaluations() const { return evaluations_; }
    double centreLimit() const { return centreLimit_; }

private:
    template <typename Visit> void forEachPair(const double* xy, std::size_t count, Visit visit);
    // Visits (moving circle, dx, dy, squared distance) for every overlap with a fixed one.
    template <typename Visit> void forEachFixed(const double* xy, std::size_t count, Visit visit);

    double spacing_;
    double centreLimit_;
    CellGrid grid_;
    std::vector<double> fixed_;
    CellGrid fixedGrid_;
    std::function<void()> check_;
    const UnitShape* shape_ = nullptr;
    std::uint64_t evaluations_ = 0;
};

// Minimises the penalty from `xy` with L-BFGS, in rounds that stop once an improvement is
// negligible; returns the penalty reached. Lets SearchInterrupted through.
double minimisePenalty(OverlapPenalty& penalty, Eigen::VectorXd& xy);

} // namespace cercles::packing
