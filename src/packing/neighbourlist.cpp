/*
 * Keeps the pairs of circles near enough to matter and remakes them only after enough movement.
 * Each new set of positions goes through update: stale compares it with the positions saved at the
 * last rebuild, and only when that says so does rebuild put the circles in a grid and list the
 * close pairs cell by cell. Fixed circles have their own grid, filled by setFixed and only read by
 * rebuild. The saved positions link these steps, since a copy of the wrong size forces a rebuild.
 */
#include "packing/neighbourlist.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cercles::packing {

// Distances are compared squared, so no test needs a root. With reach 2 and skin 0.3, pairs closer
// than 2.3 are listed (listed_ is 5.29) and a circle may drift 0.15 before the lists are remade.
NeighbourList::NeighbourList(double reach, double skin, double extent)
    : listed_((reach + skin) * (reach + skin)), halfSkin_(skin / 2),
      grid_(reach + skin, std::max(extent, reach)), fixedGrid_(reach + skin, std::max(extent, reach))
{
}

void NeighbourList::setFixed(const std::vector<double>& xy)
{
    // The second index of a pair in fixedPairs_ points into this copy, so pairs listed for the
    // previous fixed circles must not be used with it.
    fixed_ = xy;
    fixedGrid_.build(fixed_.data(), fixed_.size() / 2);
    reference_.clear(); // the next update rebuilds
}

namespace {

// Whether some circle from coordinate `first` on has moved farther than sqrt(allowed).
bool movedOneByOne(const double* xy, const double* reference, std::size_t first,
                   std::size_t coordinates, double allowed)
{
    // Without a branch on every circle the loop runs straight through a block.
    constexpr std::size_t kBlock = 64;
    // A block holds 32 circles, and the flag is read once at its end.
    for (; first < coordinates; first += kBlock) {
        const std::size_t last = std::min(first + kBlock, coordinates);
        bool moved = false;
        for (std::size_t k = first; k < last; k += 2) {
            const double dx = xy[k] - reference[k];
            const double dy = xy[k + 1] - reference[k + 1];
            // Also true for a coordinate that is not a number: the list is then remade.
            moved |= !(dx * dx + dy * dy <= allowed);
        }
        if (moved)
            return true;
    }
    return false;
}

#if defined(__x86_64__)
// The same four circles at a time.
__attribute__((target("avx2"))) bool movedFourByFour(const double* xy, const double* reference,
                                                     std::size_t coordinates, double allowed)
{
    const __m256d limit = _mm256_set1_pd(allowed);
    std::size_t k = 0;
    // The outer test guarantees four whole circles, so each pass advances; the inner loop takes up
    // to 64 circles before the mask is read.
    while (k + 8 <= coordinates) {
        __m256d moved = _mm256_setzero_pd();
        for (const std::size_t last = std::min(k + 128, coordinates); k + 8 <= last; k += 8) {
            const __m256d d01 =
                _mm256_sub_pd(_mm256_loadu_pd(xy + k), _mm256_loadu_pd(reference + k));
            const __m256d d23 =
                _mm256_sub_pd(_mm256_loadu_pd(xy + k + 4), _mm256_loadu_pd(reference + k + 4));
            // hadd works within each half of the register, so the sums come out for circles 0, 2,
            // 1, 3. The order is harmless because any set lane counts.
            const __m256d squared =
                _mm256_hadd_pd(_mm256_mul_pd(d01, d01), _mm256_mul_pd(d23, d23));
            moved = _mm256_or_pd(moved, _mm256_cmp_pd(squared, limit, _CMP_NLE_UQ));
        }
        if (_mm256_movemask_pd(moved) != 0)
            return true;
    }
    // Up to three circles remain: with 22 coordinates k stops at 16 and the last six are compared
    // here.
    return movedOneByOne(xy, reference, k, coordinates, allowed);
}
#endif

} // namespace

bool NeighbourList::stale(const double* xy, std::size_t count) const
{
    // Besides forcing the rebuild, this keeps the loops below from reading past the end of the
    // reference.
    if (reference_.size() != 2 * count)
        return true;
    // Two circles that each moved half the skin have closed in by the whole skin at most, so a
    // pair left out at reach + skin is still at least reach apart.
    const double allowed = halfSkin_ * halfSkin_;
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return movedFourByFour(xy, reference_.data(), 2 * count, allowed);
#endif
    return movedOneByOne(xy, reference_.data(), 0, 2 * count, allowed);
}

bool NeighbourList::update(const double* xy, std::size_t count)
{
    if (!stale(xy, count))
        return false;
    rebuild(xy, count);
    return true;
}

// Each pair once: a cell with itself and with four of its neighbours; every moving circle
// against the nine cells of the fixed ones around it.
void NeighbourList::rebuild(const double* xy, std::size_t count)
{
    ++rebuilds_;
    // Saved together with the lists: drift is measured from here, not from the previous call, so
    // small steps add up.
    reference_.assign(xy, xy + 2 * count);
    pairs_.clear();
    fixedPairs_.clear();
    grid_.build(xy, count);
    const long side = static_cast<long>(grid_.side());
    // Right, upper left, above, upper right. The other four neighbours meet this cell when their
    // own turn comes; adding them would list pairs twice.
    static constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    auto close = [&](const double* a, const double* b) {
        const double dx = a[0] - b[0];
        const double dy = a[1] - b[1];
        return dx * dx + dy * dy < listed_;
    };
    for (long row = 0; row < side; ++row) {
        for (long column = 0; column < side; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row * side + column);
            for (const std::size_t* i = grid_.begin(cell); i != grid_.end(cell); ++i) {
                auto against = [&](const std::size_t* first, const std::size_t* last) {
                    for (const std::size_t* j = first; j != last; ++j)
                        if (close(xy + 2 * *i, xy + 2 * *j))
                            pairs_.push_back({static_cast<std::uint32_t>(*i),
                                              static_cast<std::uint32_t>(*j)});
                };
                // Starting after i leaves out the circle itself and the pairs already seen from an
                // earlier circle of the cell.
                against(i + 1, grid_.end(cell));
                for (const auto& step : kNeighbours) {
                    const long nc = column + step[0];
                    const long nr = row + step[1];
                    // Rows only step by 0 or 1, so nr cannot be negative, while a column can leave
                    // on either side.
                    if (nc < 0 || nr >= side || nc >= side)
                        continue;
                    const std::size_t other = static_cast<std::size_t>(nr * side + nc);
                    against(grid_.begin(other), grid_.end(other));
                }
            }
        }
    }
    if (fixed_.empty())
        return;
    const long fixedSide = static_cast<long>(fixedGrid_.side());
    for (std::size_t i = 0; i < count; ++i) {
        const long column = static_cast<long>(fixedGrid_.column(xy[2 * i]));
        const long row = static_cast<long>(fixedGrid_.row(xy[2 * i + 1]));
        for (long r = std::max(0L, row - 1); r <= std::min(fixedSide - 1, row + 1); ++r) {
            for (long c = std::max(0L, column - 1); c <= std::min(fixedSide - 1, column + 1); ++c) {
                const std::size_t cell = static_cast<std::size_t>(r * fixedSide + c);
                for (const std::size_t* j = fixedGrid_.begin(cell); j != fixedGrid_.end(cell); ++j)
                    if (close(xy + 2 * i, fixed_.data() + 2 * *j))
                        fixedPairs_.push_back({static_cast<std::uint32_t>(i),
                                               static_cast<std::uint32_t>(*j)});
            }
        }
    }
}

} // namespace cercles::packing
