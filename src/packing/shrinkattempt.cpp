#include "packing/shrinkattempt.h"

#include "packing/contactpolish.h"
#include "packing/gapfinder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace cercles::packing {

namespace {

constexpr double kSpacing = 2;
constexpr std::size_t kWholeShakesUpTo = 200;
constexpr std::size_t kTwistsUpTo = 150;

double farthest(const std::vector<double>& xy)
{
    double limit = 0;
    for (std::size_t k = 0; k + 1 < xy.size(); k += 2)
        limit = std::max(limit, std::hypot(xy[k], xy[k + 1]));
    return limit;
}

std::vector<double> scattered(std::size_t count, RandomStream& random)
{
    // About the radius a dense packing of this many needs, so that the first settle is short.
    const double limit = 1.05 * std::sqrt(static_cast<double>(count) * 2 * std::sqrt(3.0) / std::numbers::pi);
    std::vector<double> xy(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const double r = limit * std::sqrt(random.uniform());
        const double angle = random.uniform(0, 2 * std::numbers::pi);
        xy[2 * i] = r * std::cos(angle);
        xy[2 * i + 1] = r * std::sin(angle);
    }
    return xy;
}

void shakeAll(std::vector<double>& xy, double amplitude, RandomStream& random)
{
    for (double& coordinate : xy)
        coordinate += random.uniform(-amplitude, amplitude);
}

void shakeAround(std::vector<double>& xy, double amplitude, RandomStream& random)
{
    const std::size_t count = xy.size() / 2;
    const std::size_t centre = random.below(count);
    const double cx = xy[2 * centre];
    const double cy = xy[2 * centre + 1];
    const double reach = random.uniform(2.5, 8);
    for (std::size_t i = 0; i < count; ++i) {
        if (std::hypot(xy[2 * i] - cx, xy[2 * i + 1] - cy) <= reach) {
            xy[2 * i] += random.uniform(-amplitude, amplitude);
            xy[2 * i + 1] += random.uniform(-amplitude, amplitude);
        }
    }
}

// A few circles taken out (mostly from the rim, where the container is decided) and put
// back into the widest gaps the others leave: the layout for one circle fewer plus one in
// the largest vacancy.
void relocate(std::vector<double>& xy, double limit, RandomStream& random)
{
    const std::size_t count = xy.size() / 2;
    const std::size_t moved = 1 + random.below(3);
    for (std::size_t m = 0; m < moved; ++m) {
        std::size_t chosen = random.below(count);
        if (random.uniform() < 0.7) {
            // The farthest of a few drawn at random.
            for (int draw = 0; draw < 4; ++draw) {
                const std::size_t other = random.below(count);
                if (std::hypot(xy[2 * other], xy[2 * other + 1]) >
                    std::hypot(xy[2 * chosen], xy[2 * chosen + 1]))
                    chosen = other;
            }
        }
        const std::vector<Gap> gaps = widestGaps(xy, limit, 3, chosen);
        if (gaps.empty())
            return;
        const Gap& gap = gaps[random.below(gaps.size())];
        xy[2 * chosen] = gap.x;
        xy[2 * chosen + 1] = gap.y;
    }
}

// The circles within a random radius turned together about the centre: the best packings
// are often rings on a core, and a ring slid round its neighbours is a move no shake makes.
void twist(std::vector<double>& xy, double limit, RandomStream& random)
{
    const double reach = limit * random.uniform(0.3, 0.85);
    const double angle = random.uniform(-0.5, 0.5);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (std::size_t k = 0; k + 1 < xy.size(); k += 2) {
        if (std::hypot(xy[k], xy[k + 1]) <= reach) {
            const double x = xy[k];
            xy[k] = c * x - s * xy[k + 1];
            xy[k + 1] = s * x + c * xy[k + 1];
        }
    }
}

// One perturbation of random kind and strength.
void perturb(std::vector<double>& xy, double limit, RandomStream& random)
{
    const double kind = random.uniform();
    // Strengths spread over two decades: small ones refine a basin, large ones leave it.
    const double amplitude = 0.02 * std::pow(20.0, random.uniform());
    // A shake of every circle of a large layout undoes far more than it finds.
    const double whole = xy.size() / 2 > kWholeShakesUpTo ? 0.05 : 0.35;
    if (kind < whole)
        shakeAll(xy, amplitude, random);
    else if (kind < 0.7)
        shakeAround(xy, 2 * amplitude, random);
    else if (kind < 0.85 || xy.size() / 2 > kTwistsUpTo)
        relocate(xy, limit, random);
    else
        twist(xy, limit, random);
}

} // namespace

void crushWhenLarge(ShrinkPlan& plan, std::size_t count, std::size_t gentleUpTo)
{
    constexpr double kCrushingWeight = 10;
    constexpr unsigned kCrushedStarts = 6;
    if (count <= gentleUpTo)
        return;
    plan.startWeight = kCrushingWeight;
    plan.crushingHops = true;
    if (plan.start == ShrinkStart::Lattice)
        plan.startTries = kCrushedStarts;
}

namespace {

// Long enough for the threshold to fall slowly over many hops, and for large layouts, whose
// evaluations cost more, short enough that attempts end, polished, within seconds.
constexpr std::uint64_t kMostAttemptBudget = 600'000;
constexpr std::uint64_t kLeastAttemptBudget = 30'000;
constexpr std::uint64_t kAttemptCircleEvaluations = 120'000'000;
// From a thousand circles an attempt rarely leaves the basin its start settles in, and the
// next round hops on from the best of them: shorter attempts give more such rounds (1,000
// circles at the same budget over four seeds: 2e-5 to 2.7e-4 over the best known instead of
// 1.5e-4 to 2.9e-4). Fewer circles, whose hops still find better basins, lose by it.
constexpr std::size_t kShortAttemptsFrom = 1'000;
constexpr std::uint64_t kShortAttemptCircleEvaluations = 40'000'000;

} // namespace

std::uint64_t shrinkAttemptBudget(std::size_t count)
{
    const std::uint64_t sum =
        count < kShortAttemptsFrom ? kAttemptCircleEvaluations : kShortAttemptCircleEvaluations;
    return std::clamp<std::uint64_t>(sum / std::max<std::size_t>(count, 1), kLeastAttemptBudget,
                                     kMostAttemptBudget);
}

FittedLayout polishedHops(const FittedLayout& best, std::size_t count, std::uint64_t evaluations,
                          RandomStream random, const std::function<bool()>& interrupted,
                          std::uint64_t& evaluationsSpent)
{
    FittedLayout smallest = best;
    ShrinkingContainer container(kSpacing, best.centreLimit);
    const std::uint64_t charge = kPolishedHopCharge * count;
    std::uint64_t charged = 0;
    auto spent = [&] { return container.evaluations() + charged; };
    container.setInterruption([&] {
        if (spent() >= evaluations || (interrupted && interrupted()))
            throw SearchInterrupted{};
    });
    try {
        while (spent() + charge < evaluations && !(interrupted && interrupted())) {
            std::vector<double> trial = smallest.xy;
            // From a thousandth of a radius, which stays in the basin, to a tenth, which
            // reaches the basins next to it.
            const double amplitude = 1e-3 * std::pow(100.0, random.uniform());
            const double kind = random.uniform();
            const bool strong = kind >= 0.6;
            if (kind < 0.35)
                shakeAll(trial, amplitude, random);
            else if (!strong)
                shakeAround(trial, 2 * amplitude, random);
            // Some best packings lie a stronger shake or a turned core away from the basin the
            // search settles in. From the search's best of 73, 80 and 97 circles (1.7e-5, 7.0e-6
            // and 1.6e-5 over the best known), one in forty to one in three hundred shakes of
            // every circle by a tenth to half a radius, polished, reached the best known, and one
            // in thirty-five turns for 80. Those of 73 had all settled from a weight of 1e-2,
            // none from 1e-4, to plates 6e-5 to 6e-4 over it, which only the polish tells apart.
            else if (kind < 0.85)
                shakeAll(trial, 0.1 * std::pow(5.0, random.uniform()), random);
            else
                twist(trial, farthest(trial), random);
            // The polish paid first: a settle the budget ends is not polished.
            charged += charge;
            double limit = farthest(trial);
            container.settle(trial, limit, strong ? 1e-2 : 1e-4);
            FittedLayout polished = polishedContacts(fitted(trial, kSpacing), kSpacing, interrupted);
            if (polished.centreLimit < smallest.centreLimit)
                smallest = std::move(polished);
        }
    } catch (const SearchInterrupted&) {
    }
    // At least one, so that a round of attempts too short for a hop still ends.
    evaluationsSpent = std::max<std::uint64_t>(1, spent());
    return smallest;
}

std::vector<double> latticeStart(std::size_t count, int variant)
{
    static constexpr double kOrigins[3][2] = {{0, 0}, {1, 0.5773502691896258}, {1, 0}};
    const double ox = kOrigins[variant % 3][0];
    const double oy = kOrigins[variant % 3][1];
    const double rowHeight = std::sqrt(3.0);
    const long reach = static_cast<long>(std::sqrt(static_cast<double>(count))) + 3;
    std::vector<double> points;
    for (long j = -reach; j <= reach; ++j) {
        for (long i = -reach; i <= reach; ++i) {
            points.push_back(2 * static_cast<double>(i) + static_cast<double>(j) - ox);
            points.push_back(rowHeight * static_cast<double>(j) - oy);
        }
    }
    std::vector<std::size_t> order(points.size() / 2);
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto squared = [&](std::size_t k) {
        return points[2 * k] * points[2 * k] + points[2 * k + 1] * points[2 * k + 1];
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return squared(a) < squared(b); });
    std::vector<double> xy;
    xy.reserve(2 * count);
    for (std::size_t k = 0; k < count; ++k) {
        xy.push_back(points[2 * order[k]]);
        xy.push_back(points[2 * order[k] + 1]);
    }
    return xy;
}

std::vector<double> ringsOnCore(std::size_t count, double limit, int rings, double turn, int variant)
{
    std::vector<double> xy;
    xy.reserve(2 * count);
    double radius = limit;
    std::size_t placed = 0;
    // Below a radius of 3 a ring leaves no core worth the name.
    for (int ring = 0; ring < rings && radius > 3 && placed < count; ++ring) {
        const auto fit = static_cast<std::size_t>(std::floor(std::numbers::pi / std::asin(1 / radius)));
        const std::size_t onRing = std::min(fit, count - placed);
        const double phase = turn + ring * std::numbers::pi / static_cast<double>(onRing);
        for (std::size_t k = 0; k < onRing; ++k) {
            const double angle = phase + 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(onRing);
            xy.push_back(radius * std::cos(angle));
            xy.push_back(radius * std::sin(angle));
        }
        placed += onRing;
        radius -= std::sqrt(3.0);
    }
    if (placed < count) {
        const std::vector<double> core = latticeStart(count - placed, variant);
        xy.insert(xy.end(), core.begin(), core.end());
    }
    return xy;
}

namespace {

// The last quarter of an attempt's budget goes to settling its best layout thoroughly: the
// hops settle quickly, which leaves their plates a few millionths too large.
constexpr double kHoppingShare = 0.75;
constexpr double kPolishFrom = 1e-6;
// The share of hops settled hard when the plan asks for it.
constexpr double kCrushingHops = 0.6;

} // namespace

FittedLayout shrinkFurther(const ShrinkPlan& plan, std::size_t count, RandomStream random,
                           const std::function<bool()>& interrupted,
                           std::uint64_t& evaluationsSpent)
{
    FittedLayout best{plan.best, plan.bestLimit};
    ShrinkingContainer container(kSpacing, plan.bestLimit);
    // Where the contacts are solved exactly, the thorough settle has nothing left to do.
    const double share = count <= kContactPolishUpTo ? 1.0 : kHoppingShare;
    // At least one evaluation, so that every attempt spends some of its budget.
    const auto hopping = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(share * static_cast<double>(plan.evaluations)));
    std::uint64_t allowed = hopping;
    container.setInterruption([&] {
        if (container.evaluations() >= allowed || (interrupted && interrupted()))
            throw SearchInterrupted{};
    });
    FittedLayout current = best;
    bool improved = false;
    try {
        const bool spread = plan.startTries > 1;
        for (unsigned tried = 0; plan.start != ShrinkStart::FromBest && tried < plan.startTries; ++tried) {
            std::vector<double> xy;
            if (plan.start == ShrinkStart::Scattered)
                xy = scattered(count, random);
            else if (plan.start == ShrinkStart::RingsOnCore) {
                // The rings' radius: the best's limit, or a crushed lattice's when smaller, as it
                // is in a first round, whose best is the bare lattice. A crushed settle costs
                // about two thousand evaluations.
                std::vector<double> crushed = latticeStart(count, static_cast<int>(random.below(3)));
                double crushedLimit = farthest(crushed);
                container.settle(crushed, crushedLimit, plan.startWeight);
                const double outer = std::min(plan.bestLimit, fitted(crushed, kSpacing).centreLimit);
                const int rings = 1 + static_cast<int>(random.below(2));
                const double turn = random.uniform(0, 2 * std::numbers::pi);
                xy = ringsOnCore(count, outer, rings, turn, static_cast<int>(random.below(3)));
            } else
                xy = latticeStart(count, static_cast<int>(random.below(3)));
            if (plan.start == ShrinkStart::Lattice)
                shakeAll(xy, spread ? 0.05 * std::pow(4.0, random.uniform()) : 0.05, random);
            const double weight = spread ? plan.startWeight * std::pow(10.0, random.uniform()) : plan.startWeight;
            double limit = farthest(xy);
            container.settle(xy, limit, weight);
            FittedLayout start = fitted(xy, kSpacing);
            if (tried == 0 || start.centreLimit < current.centreLimit)
                current = std::move(start);
            if (current.centreLimit < best.centreLimit) {
                best = current;
                improved = true;
            }
        }
        // The threshold starts at up to a hundredth of a diameter and falls to nothing: a
        // stricter one keeps the hops in the basin they start from.
        const double startThreshold = 2e-2 * random.uniform(0.2, 1);
        while (true) {
            const double used = static_cast<double>(container.evaluations()) /
                                static_cast<double>(std::max<std::uint64_t>(hopping, 1));
            const double threshold = startThreshold * std::max(0.0, 1 - used);
            std::vector<double> trial = current.xy;
            perturb(trial, current.centreLimit, random);
            double limit = farthest(trial);
            const double from = plan.crushingHops && random.uniform() < kCrushingHops
                                    ? plan.startWeight / 10
                                    : random.uniform() < 0.5 ? 1e-2 : 1e-4;
            container.settle(trial, limit, from);
            FittedLayout settled = fitted(trial, kSpacing);
            if (settled.centreLimit < best.centreLimit) {
                best = settled;
                improved = true;
            }
            if (settled.centreLimit < current.centreLimit + threshold)
                current = std::move(settled);
        }
    } catch (const SearchInterrupted&) {
    }
    // Polished only when the budget ran out, not when the search was stopped.
    if (improved && hopping < plan.evaluations && container.evaluations() >= hopping &&
        !(interrupted && interrupted())) {
        allowed = plan.evaluations;
        std::vector<double> xy = best.xy;
        double limit = best.centreLimit;
        try {
            container.settle(xy, limit, kPolishFrom, true);
        } catch (const SearchInterrupted&) {
        }
        FittedLayout settled = fitted(xy, kSpacing);
        if (settled.centreLimit < best.centreLimit)
            best = std::move(settled);
    }
    // The settle stalls short of the basin's optimum; the contacts solved exactly reach it.
    // Beyond 120 circles the polish takes a good part of a second and stops with the search; up
    // to there it takes a tenth or so and ends every attempt, stopped or not.
    if (improved && count <= kAttemptsPolishedUpTo)
        best = polishedContacts(best, kSpacing,
                                count <= kContactPolishUpTo ? std::function<bool()>{} : interrupted);
    evaluationsSpent = container.evaluations();
    return best;
}

} // namespace cercles::packing
