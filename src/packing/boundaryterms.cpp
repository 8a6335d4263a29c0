#include "packing/boundaryterms.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cercles::packing {

namespace {

// One circle's term past the limit, its gradient written over (zero when inside), the value
// and the slope added to `value` and `slope`.
inline void boundaryOne(const double* p, double limit, double beyond, double* g, double& value,
                        double& slope)
{
    const double x = p[0];
    const double y = p[1];
    const double squared = x * x + y * y;
    double gx = 0;
    double gy = 0;
    // The square root only for the few circles at the boundary.
    if (squared > beyond) {
        const double r = std::sqrt(squared);
        const double over = r - limit;
        if (over > 0) {
            value += over * over;
            slope -= 2 * over;
            // A centre at the origin over a negative limit has no direction to go.
            if (r > 0) {
                const double factor = 2 * over / r;
                gx = factor * x;
                gy = factor * y;
            }
        }
    }
    g[0] = gx;
    g[1] = gy;
}

// Every centre is beyond a negative limit.
inline double beyondSquared(double limit) { return limit < 0 ? -1 : limit * limit; }

// Like the pairs, each block of four circles adds to four running sums, one per place in the
// block, joined as (0 + 1) + (2 + 3) before the circles left over.
void boundaryOneByOne(const double* p, std::size_t count, double limit, double* g,
                      BoundaryTerms& result)
{
    const double beyond = beyondSquared(limit);
    double value[4] = {0, 0, 0, 0};
    double slope[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        for (std::size_t q = 0; q < 4; ++q)
            boundaryOne(p + 2 * (i + q), limit, beyond, g + 2 * (i + q), value[q], slope[q]);
    result.value += (value[0] + value[1]) + (value[2] + value[3]);
    result.limitSlope += (slope[0] + slope[1]) + (slope[2] + slope[3]);
    for (; i < count; ++i)
        boundaryOne(p + 2 * i, limit, beyond, g + 2 * i, result.value, result.limitSlope);
}

#if defined(__x86_64__)
// The same four circles at a time, blocks well inside the limit passed over: the same
// correctly rounded operations on every term and every running sum (the lanes hold circles
// 0 2 1 3).
__attribute__((target("avx2"))) void boundaryFourByFour(const double* p, std::size_t count,
                                                        double limit, double* g,
                                                        BoundaryTerms& result)
{
    const double beyondOne = beyondSquared(limit);
    const __m256d beyond = _mm256_set1_pd(beyondOne);
    const __m256d bound = _mm256_set1_pd(limit);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d two = _mm256_set1_pd(2);
    __m256d value = zero;
    __m256d slope = zero;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d xy01 = _mm256_loadu_pd(p + 2 * i);
        const __m256d xy23 = _mm256_loadu_pd(p + 2 * i + 4);
        const __m256d squared =
            _mm256_hadd_pd(_mm256_mul_pd(xy01, xy01), _mm256_mul_pd(xy23, xy23));
        const __m256d outside = _mm256_cmp_pd(squared, beyond, _CMP_GT_OQ);
        if (_mm256_movemask_pd(outside) == 0) {
            _mm256_storeu_pd(g + 2 * i, zero);
            _mm256_storeu_pd(g + 2 * i + 4, zero);
            continue;
        }
        const __m256d r = _mm256_sqrt_pd(squared);
        const __m256d over = _mm256_sub_pd(r, bound);
        const __m256d counted = _mm256_and_pd(outside, _mm256_cmp_pd(over, zero, _CMP_GT_OQ));
        value = _mm256_add_pd(value, _mm256_and_pd(counted, _mm256_mul_pd(over, over)));
        slope = _mm256_sub_pd(slope, _mm256_and_pd(counted, _mm256_mul_pd(two, over)));
        const __m256d moves = _mm256_and_pd(counted, _mm256_cmp_pd(r, zero, _CMP_GT_OQ));
        const __m256d factor = _mm256_div_pd(_mm256_mul_pd(two, over), r);
        const __m256d x = _mm256_unpacklo_pd(xy01, xy23);
        const __m256d y = _mm256_unpackhi_pd(xy01, xy23);
        const __m256d gx = _mm256_and_pd(moves, _mm256_mul_pd(factor, x));
        const __m256d gy = _mm256_and_pd(moves, _mm256_mul_pd(factor, y));
        _mm256_storeu_pd(g + 2 * i, _mm256_unpacklo_pd(gx, gy));
        _mm256_storeu_pd(g + 2 * i + 4, _mm256_unpackhi_pd(gx, gy));
    }
    alignas(32) double values[4];
    alignas(32) double slopes[4];
    _mm256_store_pd(values, value);
    _mm256_store_pd(slopes, slope);
    result.value += (values[0] + values[2]) + (values[1] + values[3]);
    result.limitSlope += (slopes[0] + slopes[2]) + (slopes[1] + slopes[3]);
    for (; i < count; ++i)
        boundaryOne(p + 2 * i, limit, beyondOne, g + 2 * i, result.value, result.limitSlope);
}
#endif

} // namespace

BoundaryTerms boundaryTerms(const double* p, std::size_t count, double limit, double* g,
                            Lanes lanes)
{
    BoundaryTerms result;
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && lanes == Lanes::Widest) {
        boundaryFourByFour(p, count, limit, g, result);
        return result;
    }
#endif
    boundaryOneByOne(p, count, limit, g, result);
    return result;
}

} // namespace cercles::packing
