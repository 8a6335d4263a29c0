#pragma once

#include "packing/cellgrid.h"
#include "packing/overlappenalty.h"

#include <Eigen/Core>

#include <cstdint>
#include <functional>
#include <vector>

namespace cercles::bench {

using packing::CellGrid;
using packing::SearchInterrupted;

// The overlap penalty as it was before neighbour lists, the cell grid rebuilt on every
// evaluation: kept only to measure the real one against, on the same layouts. The sum of the squared overlaps of unit circles, pairs needing `spacing` between centres
// and centres needing to stay within `centreLimit` of the origin, with its gradient: zero
// exactly when the circles fit. Positions are interleaved x, y.
class BaselinePenalty {
public:
    BaselinePenalty(double spacing, double centreLimit);

    // Called before every evaluation; throws SearchInterrupted to end the minimisation.
    void setInterruption(std::function<void()> check) { check_ = std::move(check); }

    // Circles that stay where they are: only their overlaps with the moving ones count.
    void setFixed(std::vector<double> xy);

    double operator()(const Eigen::VectorXd& xy, Eigen::VectorXd& gradient);

    std::uint64_t evaluations() const { return evaluations_; }
    double centreLimit() const { return centreLimit_; }
    double spacing() const { return spacing_; }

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
    std::uint64_t evaluations_ = 0;
};

} // namespace cercles::bench
