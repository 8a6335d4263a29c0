#include "packing/overlappenalty.h"

#include <LBFGS.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace cercles::packing {

OverlapPenalty::OverlapPenalty(double spacing, double centreLimit)
    : spacing_(spacing), centreLimit_(centreLimit),
      grid_(spacing, std::max(centreLimit, 0.0) + spacing),
      fixedGrid_(spacing, std::max(centreLimit, 0.0) + spacing)
{
}

void OverlapPenalty::setFixed(std::vector<double> xy)
{
    fixed_ = std::move(xy);
    fixedGrid_.build(fixed_.data(), fixed_.size() / 2);
}

template <typename Visit>
void OverlapPenalty::forEachFixed(const double* xy, std::size_t count, Visit visit)
{
    if (fixed_.empty())
        return;
    const double limit = spacing_ * spacing_;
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
                    if (squared < limit)
                        visit(i, dx, dy, squared);
                }
            }
        }
    }
}

// Each pair once: a cell with itself and with four of its neighbours.
template <typename Visit>
void OverlapPenalty::forEachPair(const double* xy, std::size_t count, Visit visit)
{
    grid_.build(xy, count);
    const double limit = spacing_ * spacing_;
    const std::size_t side = grid_.side();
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
                against(i + 1, grid_.end(cell));
                for (const auto& step : kNeighbours) {
                    const long nc = static_cast<long>(column) + step[0];
                    const long nr = static_cast<long>(row) + step[1];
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

double OverlapPenalty::operator()(const Eigen::VectorXd& xy, Eigen::VectorXd& gradient)
{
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
        if (r > centreLimit_) {
            const double over = r - centreLimit_;
            total += over * over;
            g[2 * i] += 2 * over * p[2 * i] / r;
            g[2 * i + 1] += 2 * over * p[2 * i + 1] / r;
        }
    }
    forEachPair(p, count, [&](std::size_t i, std::size_t j, double dx, double dy, double squared) {
        const double distance = std::sqrt(squared);
        const double overlap = spacing_ - distance;
        total += overlap * overlap;
        if (distance > 0) {
            const double scale = 2 * overlap / distance;
            g[2 * i] -= scale * dx;
            g[2 * i + 1] -= scale * dy;
            g[2 * j] += scale * dx;
            g[2 * j + 1] += scale * dy;
        }
    });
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
    if (shape_)
        total += shapePenalty(*shape_, p, count, g, nullptr);
    return total;
}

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
    forEachPair(p, count, [&](std::size_t i, std::size_t j, double, double, double squared) {
        const double overlap = spacing_ - std::sqrt(squared);
        share[i] += overlap * overlap;
        share[j] += overlap * overlap;
    });
    forEachFixed(p, count, [&](std::size_t i, double, double, double squared) {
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
        Eigen::VectorXd trial = xy;
        double reached = before;
        try {
            solver.minimize(penalty, trial, reached);
        } catch (const SearchInterrupted&) {
            throw;
        } catch (const std::exception&) {
            // The line search found no decrease: the point it stopped at may be worse.
            reached = penalty(trial, gradient);
        }
        if (reached < value) {
            xy = trial;
            value = reached;
        }
        if (value > before * (1 - kNegligibleGain))
            break;
    }
    return value;
}

} // namespace cercles::packing
