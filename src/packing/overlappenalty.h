#pragma once

#include "packing/boundaryterms.h"
#include "packing/cellgrid.h"
#include "packing/neighbourlist.h"
#include "packing/pairterms.h"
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
// exactly when the circles fit. Positions are interleaved x, y. Pairs come from a
// neighbour list kept between evaluations, so one evaluation allocates nothing once the
// list has grown to size.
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

    // A container that shrinks or grows with the layout; the cells stay as they were made.
    void setCentreLimit(double centreLimit) { centreLimit_ = centreLimit; }

    double operator()(const Eigen::VectorXd& xy, Eigen::VectorXd& gradient);

    struct Evaluation {
        double value = 0;
        // The derivative of the value with respect to the centre limit.
        double limitSlope = 0;
    };
    // The same on `count` circles at `xy`, the gradient written over `gradient` (2 count).
    Evaluation evaluate(const double* xy, std::size_t count, double* gradient);

    // Each circle's share of the penalty (its pairs counted on both sides, plus its own
    // boundary term), without counting an evaluation.
    std::vector<double> shares(const Eigen::VectorXd& xy);

    // One by one instead of four at a time: the same results, for comparing the two.
    void setLanes(Lanes lanes) { lanes_ = lanes; }

    std::uint64_t evaluations() const { return evaluations_; }
    double centreLimit() const { return centreLimit_; }

private:
    // Visits (i, j, dx, dy, squared distance) for every overlapping pair of moving circles,
    // then (i, dx, dy, squared distance) for every overlap with a fixed one.
    template <typename Pairwise, typename WithFixed>
    void forEachOverlap(const double* xy, std::size_t count, Pairwise pairwise,
                        WithFixed withFixed);

    // Brings the neighbour list up to date for these positions, and the pairs packed from it.
    void refresh(const double* xy, std::size_t count);

    double spacing_;
    double centreLimit_;
    NeighbourList neighbours_;
    PairTerms terms_;
    std::function<void()> check_;
    const UnitShape* shape_ = nullptr;
    Lanes lanes_ = Lanes::Widest;
    std::uint64_t evaluations_ = 0;
};

// Minimises the penalty from `xy` with L-BFGS, in rounds that stop once an improvement is
// negligible; returns the penalty reached. Lets SearchInterrupted through.
double minimisePenalty(OverlapPenalty& penalty, Eigen::VectorXd& xy);

} // namespace cercles::packing
