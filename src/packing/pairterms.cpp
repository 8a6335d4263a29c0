#include "packing/pairterms.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cercles::packing {

namespace {

// How many stretches of the list are dealt out in turn.
constexpr std::size_t kStreams = 16;

} // namespace

// A circle's pairs come together out of the list, and the list goes cell by cell: pairs
// close in it share circles. Dealt out from kStreams stretches in turn, two pairs on a
// circle come at least kStreams pairs apart, and the processor does not stall on a
// gradient's update still under way.
void PairTerms::packColumn(const std::vector<NeighbourList::Pair>& pairs, Column& column)
{
    const std::size_t count = pairs.size();
    const std::size_t stretch = count / kStreams;
    column.first.resize(count);
    column.second.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        // The few left over after kStreams whole stretches keep their place at the end.
        const std::size_t at = k < stretch * kStreams ? (k % stretch) * kStreams + k / stretch : k;
        column.first[at] = 2 * pairs[k].i;
        column.second[at] = 2 * pairs[k].j;
    }
}

void PairTerms::pack(const NeighbourList& list)
{
    packColumn(list.pairs(), inner_);
    packColumn(list.fixedPairs(), withFixed_);
}

namespace {

// One pair: a's push along (dx, dy) taken from a's gradient and, for a moving b, given to
// b's; returns the squared overlap.
inline double pushOne(const double* a, const double* b, double spacing, double* ga, double* gb)
{
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double overlap = std::max(0.0, spacing - distance);
    const double scale = distance > 0 ? 2 * overlap / distance : 0.0;
    const double px = dx * scale;
    const double py = dy * scale;
    ga[0] -= px;
    ga[1] -= py;
    if (gb) {
        gb[0] += px;
        gb[1] += py;
    }
    return overlap * overlap;
}

// The pairs from `from` on, one by one: the tail of the wide pass and all of the narrow one.
template <bool BothMove>
double tail(const std::uint32_t* first, const std::uint32_t* second, std::size_t from,
            std::size_t count, const double* xy, const double* other, double spacing,
            double* g, double total)
{
    for (std::size_t k = from; k < count; ++k)
        total += pushOne(xy + first[k], other + second[k], spacing, g + first[k],
                         BothMove ? g + second[k] : nullptr);
    return total;
}

// Each block of four pairs adds to four running sums, one per place in the block, joined as
// (0 + 1) + (2 + 3) before the pairs left over.
template <bool BothMove>
double oneByOne(const std::uint32_t* first, const std::uint32_t* second, std::size_t count,
                const double* xy, const double* other, double spacing, double* g)
{
    double sum[4] = {0, 0, 0, 0};
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4)
        for (std::size_t q = 0; q < 4; ++q)
            sum[q] += pushOne(xy + first[k + q], other + second[k + q], spacing,
                              g + first[k + q], BothMove ? g + second[k + q] : nullptr);
    return tail<BothMove>(first, second, k, count, xy, other, spacing, g,
                          (sum[0] + sum[1]) + (sum[2] + sum[3]));
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline __m256d twoCentres(const double* a, const double* b)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(a)), _mm_loadu_pd(b), 1);
}

__attribute__((target("avx2"))) inline void take(double* g, __m128d push)
{
    _mm_storeu_pd(g, _mm_sub_pd(_mm_loadu_pd(g), push));
}

__attribute__((target("avx2"))) inline void give(double* g, __m128d push)
{
    _mm_storeu_pd(g, _mm_add_pd(_mm_loadu_pd(g), push));
}

// Four pairs' pushes, pair 0 and 1 in `low`, 2 and 3 in `high`, as (x, y) each.
struct FourPushes {
    __m256d low;
    __m256d high;
};

// The same four pairs at a time: the same correctly rounded operations in the same order on
// every coordinate and every running sum, so the results are those of oneByOne to the last
// bit. The differences of pairs 0 1 and 2 3 interleave into lanes holding pairs 0 2 1 3.
__attribute__((target("avx2"))) inline FourPushes fourPushes(const std::uint32_t* i,
                                                             const std::uint32_t* j,
                                                             const double* xy,
                                                             const double* other,
                                                             __m256d limit, __m256d& sum)
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d d01 = _mm256_sub_pd(twoCentres(xy + i[0], xy + i[1]),
                                      twoCentres(other + j[0], other + j[1]));
    const __m256d d23 = _mm256_sub_pd(twoCentres(xy + i[2], xy + i[3]),
                                      twoCentres(other + j[2], other + j[3]));
    const __m256d x = _mm256_unpacklo_pd(d01, d23);
    const __m256d y = _mm256_unpackhi_pd(d01, d23);
    const __m256d distance =
        _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)));
    const __m256d overlap = _mm256_max_pd(_mm256_sub_pd(limit, distance), zero);
    const __m256d apart = _mm256_cmp_pd(distance, zero, _CMP_GT_OQ);
    const __m256d scale = _mm256_and_pd(
        apart, _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(2), overlap), distance));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(overlap, overlap));
    const __m256d px = _mm256_mul_pd(x, scale);
    const __m256d py = _mm256_mul_pd(y, scale);
    return {_mm256_unpacklo_pd(px, py), _mm256_unpackhi_pd(px, py)};
}

// Pair by pair, each centre's update after the one before, as one by one.
template <bool BothMove>
__attribute__((target("avx2"))) inline void applyPushes(const std::uint32_t* i,
                                                        const std::uint32_t* j, FourPushes push,
                                                        double* g)
{
    const __m128d push0 = _mm256_castpd256_pd128(push.low);
    const __m128d push1 = _mm256_extractf128_pd(push.low, 1);
    const __m128d push2 = _mm256_castpd256_pd128(push.high);
    const __m128d push3 = _mm256_extractf128_pd(push.high, 1);
    take(g + i[0], push0);
    if constexpr (BothMove)
        give(g + j[0], push0);
    take(g + i[1], push1);
    if constexpr (BothMove)
        give(g + j[1], push1);
    take(g + i[2], push2);
    if constexpr (BothMove)
        give(g + j[2], push2);
    take(g + i[3], push3);
    if constexpr (BothMove)
        give(g + j[3], push3);
}

// Each block's pushes are worked out while the block before is applied: the square roots
// and divisions, slow to come, are not then waited for.
template <bool BothMove>
__attribute__((target("avx2"))) double fourByFour(const std::uint32_t* first,
                                                  const std::uint32_t* second, std::size_t count,
                                                  const double* xy, const double* other,
                                                  double spacing, double* g)
{
    const __m256d limit = _mm256_set1_pd(spacing);
    __m256d sum = _mm256_setzero_pd();
    std::size_t k = 0;
    if (count >= 4) {
        FourPushes ready = fourPushes(first, second, xy, other, limit, sum);
        for (k = 4; k + 4 <= count; k += 4) {
            const FourPushes next = fourPushes(first + k, second + k, xy, other, limit, sum);
            applyPushes<BothMove>(first + k - 4, second + k - 4, ready, g);
            ready = next;
        }
        applyPushes<BothMove>(first + k - 4, second + k - 4, ready, g);
    }
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, sum);
    return tail<BothMove>(first, second, k, count, xy, other, spacing, g,
                          (lanes[0] + lanes[2]) + (lanes[1] + lanes[3]));
}
#endif

template <bool BothMove>
double pass(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& second,
            const double* xy, const double* other, double spacing, double* g,
            Lanes lanes)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && lanes == Lanes::Widest)
        return fourByFour<BothMove>(first.data(), second.data(), first.size(), xy, other,
                                    spacing, g);
#endif
    return oneByOne<BothMove>(first.data(), second.data(), first.size(), xy, other, spacing, g);
}

} // namespace

double PairTerms::add(const double* xy, const double* fixed, double spacing, double* gradient,
                      Lanes lanes) const
{
    const double inner = pass<true>(inner_.first, inner_.second, xy, xy, spacing, gradient, lanes);
    if (withFixed_.first.empty())
        return inner;
    return inner + pass<false>(withFixed_.first, withFixed_.second, xy, fixed, spacing, gradient,
                               lanes);
}

} // namespace cercles::packing
