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

template <typename Pairwise, typename WithFixed>
void OverlapPenalty::forEachOverlap(const double* xy, std::size_t count, Pairwise pairwise,
                                    WithFixed withFixed)
{
    neighbours_.update(xy, count);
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

// The independent arithmetic of every pair: its push along (dx, dy), written over them, and
// its squared overlap.
void pushesOneByOne(std::size_t first, std::size_t count, double spacing, double* dx,
                    double* dy, double* squaredOverlap)
{
    for (std::size_t k = first; k < count; ++k) {
        const double distance = std::sqrt(dx[k] * dx[k] + dy[k] * dy[k]);
        const double overlap = std::max(0.0, spacing - distance);
        const double scale = distance > 0 ? 2 * overlap / distance : 0.0;
        squaredOverlap[k] = overlap * overlap;
        dx[k] *= scale;
        dy[k] *= scale;
    }
}

#if defined(__x86_64__)
// The same four pairs at a time: the same correctly rounded operations in the same order,
// so the results are those of the plain loop to the last bit.
__attribute__((target("avx2"))) void pushesFourByFour(std::size_t count, double spacing,
                                                      double* dx, double* dy,
                                                      double* squaredOverlap)
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d two = _mm256_set1_pd(2);
    const __m256d limit = _mm256_set1_pd(spacing);
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256d x = _mm256_loadu_pd(dx + k);
        const __m256d y = _mm256_loadu_pd(dy + k);
        const __m256d distance =
            _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)));
        const __m256d overlap = _mm256_max_pd(_mm256_sub_pd(limit, distance), zero);
        const __m256d apart = _mm256_cmp_pd(distance, zero, _CMP_GT_OQ);
        const __m256d scale =
            _mm256_and_pd(apart, _mm256_div_pd(_mm256_mul_pd(two, overlap), distance));
        _mm256_storeu_pd(squaredOverlap + k, _mm256_mul_pd(overlap, overlap));
        _mm256_storeu_pd(dx + k, _mm256_mul_pd(x, scale));
        _mm256_storeu_pd(dy + k, _mm256_mul_pd(y, scale));
    }
    pushesOneByOne(k, count, spacing, dx, dy, squaredOverlap);
}
#endif

void pushes(std::size_t count, double spacing, double* dx, double* dy, double* squaredOverlap)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        pushesFourByFour(count, spacing, dx, dy, squaredOverlap);
        return;
    }
#endif
    pushesOneByOne(0, count, spacing, dx, dy, squaredOverlap);
}

} // namespace

// Three passes: the pairs' differences gathered, their arithmetic (pushes), then the sums
// of the value and the gradient in the pairs' order.
double OverlapPenalty::pairTerms(const double* p, double* g)
{
    const std::vector<NeighbourList::Pair>& pairs = neighbours_.pairs();
    const std::vector<NeighbourList::Pair>& fixedPairs = neighbours_.fixedPairs();
    const double* fixed = neighbours_.fixed().data();
    const std::size_t inner = pairs.size();
    const std::size_t all = inner + fixedPairs.size();
    pull_.resize(3 * all);
    double* dx = pull_.data();
    double* dy = dx + all;
    double* squared = dy + all;
    for (std::size_t k = 0; k < inner; ++k) {
        dx[k] = p[2 * pairs[k].i] - p[2 * pairs[k].j];
        dy[k] = p[2 * pairs[k].i + 1] - p[2 * pairs[k].j + 1];
    }
    for (std::size_t k = 0; k < fixedPairs.size(); ++k) {
        dx[inner + k] = p[2 * fixedPairs[k].i] - fixed[2 * fixedPairs[k].j];
        dy[inner + k] = p[2 * fixedPairs[k].i + 1] - fixed[2 * fixedPairs[k].j + 1];
    }
    pushes(all, spacing_, dx, dy, squared);
    double total = 0;
    for (std::size_t k = 0; k < all; ++k)
        total += squared[k];
    for (std::size_t k = 0; k < inner; ++k) {
        g[2 * pairs[k].i] -= dx[k];
        g[2 * pairs[k].i + 1] -= dy[k];
        g[2 * pairs[k].j] += dx[k];
        g[2 * pairs[k].j + 1] += dy[k];
    }
    for (std::size_t k = 0; k < fixedPairs.size(); ++k) {
        g[2 * fixedPairs[k].i] -= dx[inner + k];
        g[2 * fixedPairs[k].i + 1] -= dy[inner + k];
    }
    return total;
}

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
    std::fill(g, g + 2 * count, 0.0);
    Evaluation result;
    for (std::size_t i = 0; i < count; ++i) {
        const double squared = p[2 * i] * p[2 * i] + p[2 * i + 1] * p[2 * i + 1];
        // The square root only for the few circles at the boundary.
        if (squared > centreLimit_ * centreLimit_ || centreLimit_ < 0) {
            const double r = std::sqrt(squared);
            const double over = r - centreLimit_;
            if (!(over > 0))
                continue;
            result.value += over * over;
            result.limitSlope -= 2 * over;
            // A centre at the origin over a negative limit has no direction to go.
            if (r > 0) {
                g[2 * i] += 2 * over * p[2 * i] / r;
                g[2 * i + 1] += 2 * over * p[2 * i + 1] / r;
            }
        }
    }
    neighbours_.update(p, count);
    result.value += pairTerms(p, g);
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
