#include "packing/overlappenalty.h"

#include <LBFGS.h>

#include <algorithm>
#include <cmath>
#include <exception>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cercles::packing {

namespace {

// How far past the spacing pairs are listed, as a fraction of it: a wider skin means fewer
// rebuilds but more pairs to look at in every evaluation.
constexpr double kSkin = 0.15;

} // namespace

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

namespace {

// The terms of the circles from `first` on past the limit, written over their gradient
// (zero for the others).
void boundaryOneByOne(const double* p, std::size_t first, std::size_t count, double limit,
                      double* g, OverlapPenalty::Evaluation& result)
{
    // Every centre is beyond a negative limit.
    const double beyond = limit < 0 ? -1 : limit * limit;
    for (std::size_t i = first; i < count; ++i) {
        const double x = p[2 * i];
        const double y = p[2 * i + 1];
        const double squared = x * x + y * y;
        double gx = 0;
        double gy = 0;
        // The square root only for the few circles at the boundary.
        if (squared > beyond) {
            const double r = std::sqrt(squared);
            const double over = r - limit;
            if (over > 0) {
                result.value += over * over;
                result.limitSlope -= 2 * over;
                // A centre at the origin over a negative limit has no direction to go.
                if (r > 0) {
                    gx = 2 * over * x / r;
                    gy = 2 * over * y / r;
                }
            }
        }
        g[2 * i] = gx;
        g[2 * i + 1] = gy;
    }
}

#if defined(__x86_64__)
// Four circles at a time well inside the limit, the few others one by one: the same sums
// in the same order.
__attribute__((target("avx2"))) void boundaryFourByFour(const double* p, std::size_t count,
                                                        double limit, double* g,
                                                        OverlapPenalty::Evaluation& result)
{
    const __m256d beyond = _mm256_set1_pd(limit < 0 ? -1 : limit * limit);
    const __m256d zero = _mm256_setzero_pd();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d xy01 = _mm256_loadu_pd(p + 2 * i);
        const __m256d xy23 = _mm256_loadu_pd(p + 2 * i + 4);
        const __m256d squared =
            _mm256_hadd_pd(_mm256_mul_pd(xy01, xy01), _mm256_mul_pd(xy23, xy23));
        // Not-greater, so that a coordinate that is not a number goes the slow way as well.
        if (_mm256_movemask_pd(_mm256_cmp_pd(squared, beyond, _CMP_NGT_UQ)) == 0xF) {
            _mm256_storeu_pd(g + 2 * i, zero);
            _mm256_storeu_pd(g + 2 * i + 4, zero);
        } else {
            boundaryOneByOne(p, i, i + 4, limit, g, result);
        }
    }
    boundaryOneByOne(p, i, count, limit, g, result);
}
#endif

void boundaryTerms(const double* p, std::size_t count, double limit, double* g,
                   OverlapPenalty::Evaluation& result)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        boundaryFourByFour(p, count, limit, g, result);
        return;
    }
#endif
    boundaryOneByOne(p, 0, count, limit, g, result);
}

} // namespace

double OverlapPenalty::operator()(const Eigen::VectorXd& xy, Eigen::VectorXd& gradient)
{
    gradient.resize(xy.size());
    return evaluate(xy.data(), static_cast<std::size_t>(xy.size()) / 2, gradient.data()).value;
}

OverlapPenalty::Evaluation OverlapPenalty::evaluate(const double* p, std::size_t count,
                                                    double* g)
{
    if (check_)
        check_();
    ++evaluations_;
    Evaluation result;
    boundaryTerms(p, count, centreLimit_, g, result);
    refresh(p, count);
    result.value += terms_.add(p, neighbours_.fixed().data(), spacing_, g);
    if (shape_)
        result.value += shapePenalty(*shape_, p, count, g, nullptr);
    return result;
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
