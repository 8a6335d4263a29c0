/*
 * Compares the overlap penalty and its neighbour list with slow, direct computations of the same
 * quantities. Seeded crowds, held as flat x, y, x, y arrays, go both to OverlapPenalty and to a
 * double loop over the pairs, or to central differences, and the results must agree. The tests
 * that walk the circles keep one penalty or list alive through all the steps, since only then can
 * pairs remembered from earlier positions go stale and be caught.
 */
#include "packing/neighbourlist.h"
#include "packing/overlappenalty.h"
#include "packing/randomstream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace cercles::packing;

// Unit circles thrown into a disc a little too small for them, so that many pairs and many
// circles at the limit overlap; `spread` below 1 packs them tighter.
std::vector<double> crowded(std::size_t count, double limit, std::uint64_t seed, double spread = 1)
{
    RandomStream random(seed);
    std::vector<double> xy;
    for (std::size_t i = 0; i < count; ++i) {
        // The square root spreads the circles evenly over the disc's area; a plain uniform radius
        // would heap them at the middle. The extra 0.5 puts some over the limit: at 16, about 6%
        // land outside. A limit below 1 counts as 1, so the radius stays positive.
        const double r = spread * (std::max(limit, 1.0) + 0.5) * std::sqrt(random.uniform());
        const double angle = random.uniform(0, 6.283185307179586);
        xy.push_back(r * std::cos(angle));
        xy.push_back(r * std::sin(angle));
    }
    return xy;
}

// The penalty by its definition, every pair against every other.
double everyPair(const std::vector<double>& xy, const std::vector<double>& fixed, double spacing,
                 double limit, std::vector<double>& gradient)
{
    const std::size_t count = xy.size() / 2;
    gradient.assign(xy.size(), 0.0);
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double r = std::hypot(xy[2 * i], xy[2 * i + 1]);
        // With a negative limit every circle is over it. The division by r needs a centre off the
        // exact origin.
        if (r > limit) {
            total += (r - limit) * (r - limit);
            gradient[2 * i] += 2 * (r - limit) * xy[2 * i] / r;
            gradient[2 * i + 1] += 2 * (r - limit) * xy[2 * i + 1] / r;
        }
        auto against = [&](double x, double y, bool moves, std::size_t j) {
            const double dx = xy[2 * i] - x;
            const double dy = xy[2 * i + 1] - y;
            const double d = std::hypot(dx, dy);
            if (d >= spacing)
                return;
            total += (spacing - d) * (spacing - d);
            // Derivative of (spacing - d)^2. At spacing 2 with dx = 1.5 and dy = 0 the pair adds
            // 0.25 and scale is 2/3, so the x slope of circle i drops by 1 and that of j rises by
            // 1. Needs d above zero.
            const double scale = 2 * (spacing - d) / d;
            gradient[2 * i] -= scale * dx;
            gradient[2 * i + 1] -= scale * dy;
            if (moves) {
                gradient[2 * j] += scale * dx;
                gradient[2 * j + 1] += scale * dy;
            }
        };
        for (std::size_t j = i + 1; j < count; ++j)
            against(xy[2 * j], xy[2 * j + 1], true, j);
        // Written as j + 1 < size, the bound holds for an empty list, where an unsigned size() - 1
        // would wrap round.
        for (std::size_t j = 0; j + 1 < fixed.size(); j += 2)
            against(fixed[j], fixed[j + 1], false, 0);
    }
    return total;
}

Eigen::VectorXd asVector(const std::vector<double>& xy)
{
    // Map only views the vector's memory; returning a VectorXd copies it, so the result does not
    // depend on xy afterwards.
    return Eigen::Map<const Eigen::VectorXd>(xy.data(), static_cast<long>(xy.size()));
}

// One random plate. The still circles come on top of `count`: with 200 and 150, 350 are drawn and
// 200 move.
struct Crowd {
    const char* name;
    std::size_t count;
    double limit;
    std::size_t fixedCount; // of them kept still
};

class PenaltyOnCrowds : public ::testing::TestWithParam<Crowd> {};

// The value and the gradient as the definition has them, also after the circles have moved
// by less and by more than the neighbour list's skin allows for.
TEST_P(PenaltyOnCrowds, MatchesEveryPairAsCirclesMove)
{
    const Crowd crowd = GetParam();
    std::vector<double> all = crowded(crowd.count + crowd.fixedCount, crowd.limit, 11);
    const std::vector<double> fixed(all.begin(), all.begin() + 2 * static_cast<long>(crowd.fixedCount));
    std::vector<double> xy(all.begin() + 2 * static_cast<long>(crowd.fixedCount), all.end());
    OverlapPenalty penalty(2, crowd.limit);
    penalty.setFixed(fixed);
    RandomStream random(3);
    Eigen::VectorXd gradient;
    std::vector<double> expected;
    // The steps add up on the same coordinates. The last, tiny one follows a big jump, when the
    // lists must already belong to the new positions.
    for (const double step : {0.0, 0.01, 0.02, 0.05, 0.4, 1.5, 0.001}) {
        for (double& coordinate : xy)
            coordinate += random.uniform(-step, step);
        const double value = penalty(asVector(xy), gradient);
        const double reference = everyPair(xy, fixed, 2, crowd.limit, expected);
        ASSERT_GT(reference, 0);
        EXPECT_NEAR(value, reference, 1e-12 * reference) << "step " << step;
        // The tolerance is absolute because pushes from opposite sides can cancel to nearly zero,
        // where a relative one would be too strict.
        for (std::size_t k = 0; k < xy.size(); ++k)
            ASSERT_NEAR(gradient[static_cast<long>(k)], expected[k], 1e-9) << "step " << step << ", coordinate " << k;
        // Each share counts a pair on both sides: the shares add up to more than the value by
        // the pairs once more.
        const std::vector<double> shares = penalty.shares(asVector(xy));
        double sharesTotal = 0;
        for (double share : shares)
            sharesTotal += share;
        // Only a lower bound, as the surplus depends on how much of the value comes from pairs;
        // the factor leaves room for rounding.
        EXPECT_GE(sharesTotal, value * (1 - 1e-12));
    }
}

// The gradient against central differences, and the slope along the centre limit too.
TEST_P(PenaltyOnCrowds, GradientMatchesFiniteDifferences)
{
    const Crowd crowd = GetParam();
    const std::vector<double> xy = crowded(crowd.count, crowd.limit, 5);
    OverlapPenalty penalty(2, crowd.limit);
    std::vector<double> gradient(xy.size());
    std::vector<double> scratch(xy.size());
    const OverlapPenalty::Evaluation at = penalty.evaluate(xy.data(), crowd.count, gradient.data());
    const double h = 1e-6;
    // Looks at about forty coordinates, since each costs two full evaluations: 6000 coordinates
    // give a stride of 150. For 38 the division yields 0, and max lifts it to 1 so that the loop
    // advances.
    for (std::size_t k = 0; k < xy.size(); k += std::max<std::size_t>(1, xy.size() / 40)) {
        std::vector<double> moved = xy;
        moved[k] += h;
        const double up = penalty.evaluate(moved.data(), crowd.count, scratch.data()).value;
        moved[k] -= 2 * h;
        const double down = penalty.evaluate(moved.data(), crowd.count, scratch.data()).value;
        EXPECT_NEAR(gradient[k], (up - down) / (2 * h), 1e-5) << "coordinate " << k;
    }
    // A circle over the limit adds (r - limit)^2, whose slope in the limit is -2 (r - limit): one
    // that is 0.25 over gives -0.5.
    penalty.setCentreLimit(crowd.limit + h);
    const double wider = penalty.evaluate(xy.data(), crowd.count, scratch.data()).value;
    penalty.setCentreLimit(crowd.limit - h);
    const double narrower = penalty.evaluate(xy.data(), crowd.count, scratch.data()).value;
    EXPECT_NEAR(at.limitSlope, (wider - narrower) / (2 * h), 1e-5);
    EXPECT_LT(at.limitSlope, 0); // some circles are over the limit
}

INSTANTIATE_TEST_SUITE_P(Plates, PenaltyOnCrowds,
                         ::testing::Values(Crowd{"Two", 2, 0.5, 0}, Crowd{"Small", 19, 3.5, 0},
                                           Crowd{"Hundreds", 300, 16, 0},
                                           Crowd{"Thousands", 3000, 52, 0},
                                           Crowd{"WithFixedOnes", 200, 14, 150},
                                           Crowd{"NegativeLimit", 5, -0.5, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(OverlapPenaltyEdges, CircleAtTheOriginOverANegativeLimitHasAFiniteGradient)
{
    // The circle at the origin is 1 over the limit and adds 1; the one at 5 is 6 over and adds 36.
    // They are 5 apart, so no pair term joins in. At the origin the outward direction is 0 / 0,
    // which must not reach the gradient.
    OverlapPenalty penalty(2, -1);
    const std::vector<double> xy = {0, 0, 5, 0};
    std::vector<double> gradient(4);
    const OverlapPenalty::Evaluation e = penalty.evaluate(xy.data(), 2, gradient.data());
    EXPECT_DOUBLE_EQ(e.value, 1 + 36);
    for (double g : gradient)
        EXPECT_TRUE(std::isfinite(g));
}

std::vector<std::uint64_t> bitsOf(const std::vector<double>& values)
{
    std::vector<std::uint64_t> bits;
    for (double v : values)
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

// Four at a time and one by one give the same value, slope and gradient to the last bit:
// every count modulo four, fixed circles, two centres on one point, a negative limit, and
// the lists rebuilt along the way.
TEST(OverlapPenaltyLanes, FourAtATimeGivesTheBitsOfOneByOne)
{
#if defined(__x86_64__)
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "no AVX2 here: one by one is all there is";
#else
    GTEST_SKIP() << "one by one is all there is";
#endif
    struct Case {
        std::size_t count;
        double limit;
        std::size_t fixedCount;
    };
    for (const Case c : {Case{1, 0.5, 0}, Case{2, 0.5, 0}, Case{7, 3, 3}, Case{34, 5, 0},
                         Case{301, 16, 0}, Case{203, 14, 150}, Case{6, -0.5, 0}}) {
        const std::vector<double> all = crowded(c.count + c.fixedCount, c.limit, 17);
        const std::vector<double> fixed(all.begin(),
                                        all.begin() + 2 * static_cast<long>(c.fixedCount));
        std::vector<double> xy(all.begin() + 2 * static_cast<long>(c.fixedCount), all.end());
        // On one point the distance is zero and the push has no direction. The two stay together
        // for the first, zero step; the later steps pull them apart.
        if (c.count >= 2) {
            xy[2] = xy[0];
            xy[3] = xy[1];
        }
        OverlapPenalty wide(2, c.limit);
        OverlapPenalty narrow(2, c.limit);
        narrow.setLanes(Lanes::OneByOne);
        wide.setFixed(fixed);
        narrow.setFixed(fixed);
        RandomStream random(9);
        for (const double step : {0.0, 0.01, 0.6}) {
            for (double& coordinate : xy)
                coordinate += random.uniform(-step, step);
            // Different starting values show that evaluate writes every entry: one that was
            // skipped or added to would differ between the two.
            std::vector<double> wideGradient(xy.size(), 1.0);
            std::vector<double> narrowGradient(xy.size(), -1.0);
            const auto a = wide.evaluate(xy.data(), c.count, wideGradient.data());
            const auto b = narrow.evaluate(xy.data(), c.count, narrowGradient.data());
            ASSERT_GT(a.value, 0) << c.count << " circles";
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.value), std::bit_cast<std::uint64_t>(b.value))
                << c.count << " circles, step " << step << ": " << a.value << " " << b.value;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.limitSlope),
                      std::bit_cast<std::uint64_t>(b.limitSlope))
                << c.count << " circles, step " << step;
            EXPECT_EQ(bitsOf(wideGradient), bitsOf(narrowGradient))
                << c.count << " circles, step " << step;
        }
    }
}

std::set<std::pair<std::uint32_t, std::uint32_t>> listed(const std::vector<NeighbourList::Pair>& pairs)
{
    // Sorting the indices makes {3, 7} and {7, 3} the same entry, and the set drops repeats, so a
    // caller can spot a duplicate by comparing sizes.
    std::set<std::pair<std::uint32_t, std::uint32_t>> set;
    for (const NeighbourList::Pair& pair : pairs)
        set.insert(std::minmax(pair.i, pair.j));
    return set;
}

// Every pair closer than the reach is listed, once, after any walk; the list is remade only
// once some circle has moved more than half the skin.
TEST(NeighbourList, HoldsEveryCloserPairAndRebuildsOnlyWhenNeeded)
{
    const double reach = 2;
    const double skin = 0.3;
    std::vector<double> xy = crowded(400, 18, 21, 0.9);
    NeighbourList list(reach, skin, 20);
    EXPECT_TRUE(list.update(xy.data(), 400));
    RandomStream random(8);
    for (int step = 0; step < 40; ++step) {
        const std::vector<double> before = xy;
        // Every tenth step is a jump. Nine small steps move a circle at most 9 * 0.004 * sqrt(2),
        // about 0.05, well short of half the skin, 0.15. So only the first build and the four
        // jumps call for a rebuild, five against the bound of 15 at the end.
        const double amplitude = step % 10 == 9 ? 0.5 : 0.004;
        for (double& coordinate : xy)
            coordinate += random.uniform(-amplitude, amplitude);
        const std::uint64_t rebuilds = list.rebuilds();
        list.update(xy.data(), 400);
        if (amplitude > skin) {
            EXPECT_EQ(list.rebuilds(), rebuilds + 1) << "step " << step;
        }
        std::set<std::pair<std::uint32_t, std::uint32_t>> closer;
        for (std::uint32_t i = 0; i < 400; ++i)
            for (std::uint32_t j = i + 1; j < 400; ++j)
                if (std::hypot(xy[2 * i] - xy[2 * j], xy[2 * i + 1] - xy[2 * j + 1]) < reach)
                    closer.insert({i, j});
        // The list may also hold pairs a little beyond the reach, so it has to contain the closer
        // ones, not equal them.
        const auto pairs = listed(list.pairs());
        EXPECT_EQ(pairs.size(), list.pairs().size()) << "a pair listed twice";
        for (const auto& pair : closer)
            ASSERT_TRUE(pairs.count(pair)) << pair.first << "-" << pair.second << " at step " << step;
    }
    // Small steps only: far fewer rebuilds than steps.
    EXPECT_LT(list.rebuilds(), 15u);
}

TEST(NeighbourList, ListsMovingCirclesAgainstFixedOnesAndFollowsTheCount)
{
    // Moving circle 0 lies 1.9 from fixed 0 and 2.2 from fixed 2: the second is past the reach of
    // 2 but within reach plus skin, 2.3, so it is listed too. Circle 1 is 1.5 from fixed 1.
    const std::vector<double> fixed = {0, 0, 10, 0, 1.9, 2.2};
    NeighbourList list(2, 0.3, 12);
    list.setFixed(fixed);
    const std::vector<double> xy = {1.9, 0, 10, 1.5, -30, -30};
    list.update(xy.data(), 3);
    EXPECT_EQ(listed(list.fixedPairs()),
              (std::set<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {1, 1}, {0, 2}}));
    // A circle far outside the cells still finds its neighbours.
    const std::vector<double> far = {-30, -30, -30, -28.5};
    // The count falls from three to two, so the list must be rebuilt and keep nothing of the third
    // circle; the two left are 1.5 apart.
    EXPECT_TRUE(list.update(far.data(), 2));
    EXPECT_EQ(listed(list.pairs()), (std::set<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}}));
}

} // namespace
