/*
 * Computes a penalty and its gradient for circle centres, as a minimiser would ask for them again
 * and again. An evaluation adds three terms into the same total and gradient: centres beyond the
 * limit, overlaps among moving circles, and overlaps with fixed ones. The two overlap terms come
 * through visitor functions that walk a cell grid, the moving circles' grid being refilled on each
 * call and the fixed one just in setFixed. Both walks look no further than adjacent cells, so they
 * find every overlap provided that a cell is at least `spacing` wide.
 */
#include "baselinepenalty.h"

#include <algorithm>
#include <cmath>

namespace cercles::bench {

// The grids extend one spacing past the limit, since centres may lie outside it during a search. A
// negative limit counts as zero here: spacing 2 with limit 9 gives 11, with limit -0.5 it gives 2.
BaselinePenalty::BaselinePenalty(double spacing, double centreLimit)
    : spacing_(spacing), centreLimit_(centreLimit),
      grid_(spacing, std::max(centreLimit, 0.0) + spacing),
      fixedGrid_(spacing, std::max(centreLimit, 0.0) + spacing)
{
}

// The grid's cells yield indices into fixed_, so the two are always replaced together.
void BaselinePenalty::setFixed(std::vector<double> xy)
{
    fixed_ = std::move(xy);
    fixedGrid_.build(fixed_.data(), fixed_.size() / 2);
}

template <typename Visit>
void BaselinePenalty::forEachFixed(const double* xy, std::size_t count, Visit visit)
{
    // Without a call to setFixed the fixed grid has never been built, so its cells must not be
    // read.
    if (fixed_.empty())
        return;
    const double limit = spacing_ * spacing_;
    // Signed, so that `row - 1` in the first row is -1 and can be clamped; an unsigned value would
    // wrap round to a huge one.
    const long side = static_cast<long>(fixedGrid_.side());
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xy[2 * i];
        const double y = xy[2 * i + 1];
        const long column = static_cast<long>(fixedGrid_.column(x));
        const long row = static_cast<long>(fixedGrid_.row(y));
        for (long r = std::max(0L, row - 1); r <= std::min(side - 1, row + 1); ++r) {
            for (long c = std::max(0L, column - 1); c <= std::min(side - 1, column + 1); ++c) {
                const std::size_t cell = static_cast<std::size_t>(r * side + c);
                for (const std::size_t* j = fixedGrid_.begin(cell); j != fixedGrid_.end(cell); ++j) {
                    const double dx = x - fixed_[2 * *j];
                    const double dy = y - fixed_[2 * *j + 1];
                    const double squared = dx * dx + dy * dy;
                    // Squares are compared, which spares a root for circles too far apart. Circles
                    // that just touch are left out, as their overlap is zero.
                    if (squared < limit)
                        visit(i, dx, dy, squared);
                }
            }
        }
    }
}

// Each pair once: a cell with itself and with four of its neighbours.
template <typename Visit>
void BaselinePenalty::forEachPair(const double* xy, std::size_t count, Visit visit)
{
    grid_.build(xy, count);
    const double limit = spacing_ * spacing_;
    const std::size_t side = grid_.side();
    // Steps are (column, row) and cover half of the eight neighbours; the other half is reached
    // from the far side. Cell (4, 3) reaches (3, 4) by {-1, 1}, while (3, 4) has no step back, so
    // the pair comes up once.
    static constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (std::size_t row = 0; row < side; ++row) {
        for (std::size_t column = 0; column < side; ++column) {
            const std::size_t cell = row * side + column;
            for (const std::size_t* i = grid_.begin(cell); i != grid_.end(cell); ++i) {
                const double xi = xy[2 * *i];
                const double yi = xy[2 * *i + 1];
                auto against = [&](const std::size_t* first, const std::size_t* last) {
                    for (const std::size_t* j = first; j != last; ++j) {
                        const double dx = xi - xy[2 * *j];
                        const double dy = yi - xy[2 * *j + 1];
                        const double squared = dx * dx + dy * dy;
                        if (squared < limit)
                            visit(*i, *j, dx, dy, squared);
                    }
                };
                // Starting after i keeps a circle from meeting itself and gives each pair within
                // the cell once.
                against(i + 1, grid_.end(cell));
                for (const auto& step : kNeighbours) {
                    const long nc = static_cast<long>(column) + step[0];
                    const long nr = static_cast<long>(row) + step[1];
                    // No test for a negative row is needed, since no step goes to a lower one.
                    if (nc < 0 || nr >= static_cast<long>(side) || nc >= static_cast<long>(side))
                        continue;
                    const std::size_t other =
                        static_cast<std::size_t>(nr) * side + static_cast<std::size_t>(nc);
                    against(grid_.begin(other), grid_.end(other));
                }
            }
        }
    }
}

double BaselinePenalty::operator()(const Eigen::VectorXd& xy, Eigen::VectorXd& gradient)
{
    // Comes first so that an exception leaves the gradient and the evaluation count as they were.
    if (check_)
        check_();
    ++evaluations_;
    const std::size_t count = static_cast<std::size_t>(xy.size()) / 2;
    gradient.setZero(xy.size());
    double total = 0;
    const double* p = xy.data();
    double* g = gradient.data();
    for (std::size_t i = 0; i < count; ++i) {
        const double r = std::sqrt(p[2 * i] * p[2 * i] + p[2 * i + 1] * p[2 * i + 1]);
        // With limit 9, a centre at (6, 8) has r = 10 and `over` = 1: the total grows by 1 and the
        // gradient by (1.2, 1.6), which points outwards, so descent pulls the circle in.
        if (r > centreLimit_) {
            const double over = r - centreLimit_;
            total += over * over;
            g[2 * i] += 2 * over * p[2 * i] / r;
            g[2 * i + 1] += 2 * over * p[2 * i + 1] / r;
        }
    }
    // With spacing 2 and centres at (0, 0) and (1.5, 0), the overlap is 0.5 and adds 0.25. dx is
    // -1.5 and scale 2/3, so the x gradients are +1 and -1, and descent pushes the two apart.
    forEachPair(p, count, [&](std::size_t i, std::size_t j, double dx, double dy, double squared) {
        const double distance = std::sqrt(squared);
        const double overlap = spacing_ - distance;
        total += overlap * overlap;
        // Coinciding centres give no direction to push in: they add the full squared spacing to
        // the total but nothing to the gradient.
        if (distance > 0) {
            const double scale = 2 * overlap / distance;
            g[2 * i] -= scale * dx;
            g[2 * i + 1] -= scale * dy;
            g[2 * j] += scale * dx;
            g[2 * j + 1] += scale * dy;
        }
    });
    // Just the moving circle gets a gradient, because the fixed one is not among the variables.
    forEachFixed(p, count, [&](std::size_t i, double dx, double dy, double squared) {
        const double distance = std::sqrt(squared);
        const double overlap = spacing_ - distance;
        total += overlap * overlap;
        if (distance > 0) {
            const double scale = 2 * overlap / distance;
            g[2 * i] -= scale * dx;
            g[2 * i + 1] -= scale * dy;
        }
    });
    return total;
}

} // namespace cercles::bench
