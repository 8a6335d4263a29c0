/*
 * Follows plates with a rim margin, a central opening and fixing holes through the packing code:
 * judging a given layout, refusing impossible features, the best lattice, the penalty near
 * forbidden places, and the whole search. Expected answers come from hand arithmetic at the
 * limits, a brute sweep, finite differences or a second fit check. Layouts that ought to be the
 * same are compared without a tolerance, which works because the searches run on a fixed seed and
 * a budget of evaluations.
 */
#include "engine/error.h"
#include "packing/packing.h"
#include "packing/plateshape.h"
#include "packing/shapepenalty.h"
#include "support/holesfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace cercles::packing;

// Takes the plate diameter, hole diameter, gap, rim margin and opening diameter, in that order.
// Leaving `fixings` out means no fixing holes, which is valid; a FixingCircle with a count of 0 is
// refused.
Plate withFeatures(double D, double d, double e, double margin, double opening,
                   std::optional<FixingCircle> fixings = std::nullopt)
{
    return {D, d, e, {margin, opening, fixings}};
}

struct ShapeCheckCase {
    std::string name;
    Plate plate;
    std::vector<Centre> holes;
    bool valid;
};

class ShapeCheck : public ::testing::TestWithParam<ShapeCheckCase> {};

TEST_P(ShapeCheck, JudgesEachLimitAtBothEdgesOfTheTolerance)
{
    EXPECT_EQ(isValidLayout(GetParam().plate, GetParam().holes), GetParam().valid);
}

// Plate 100 / 10 / 0 (tolerance 1e-8), margin 2: centres within 43 of the centre; opening 20:
// at least 10 + 2 + 5 = 17 from it; one fixing hole of 6 at (30, 0): 3 + 2 + 5 = 10 from it.
const FixingCircle kOneFixing{1, 6, 60, 0};
// The limit of 43 is 100 / 2 less the margin of 2 and the hole's radius of 5. The fixing hole sits
// at 60 / 2 = 30 from the centre, at angle 0.
const Plate kRim = withFeatures(100, 10, 0, 2, 0);
const Plate kRing = withFeatures(100, 10, 0, 2, 20);
const Plate kBolt = withFeatures(100, 10, 0, 2, 0, kOneFixing);

// At 44 a hole would fit a disc without margin, whose limit is 45, so only the margin rejects it.
// The pair cases lie between 17 and 43 from the centre, so the distance between the two decides.
// RefusedFeatures expects a plain false, not an exception, for a margin that plateShape() throws
// on.
INSTANTIATE_TEST_SUITE_P(
    Limits, ShapeCheck,
    ::testing::Values(
        ShapeCheckCase{"RimWithinTolerance", kRim, {{43 + 0.5e-8, 0}}, true},
        ShapeCheckCase{"RimBeyondTolerance", kRim, {{43 + 2e-8, 0}}, false},
        ShapeCheckCase{"RimWithoutTheMarginIsOut", kRim, {{44, 0}}, false},
        ShapeCheckCase{"OpeningWithinTolerance", kRing, {{0, 17 - 0.5e-8}}, true},
        ShapeCheckCase{"OpeningBeyondTolerance", kRing, {{0, 17 - 2e-8}}, false},
        ShapeCheckCase{"CentreOfTheOpening", kRing, {{0, 0}}, false},
        ShapeCheckCase{"NoOpeningNoInnerLimit", kRim, {{0, 0}}, true},
        ShapeCheckCase{"FixingWithinTolerance", kBolt, {{30 - 10 + 0.5e-8, 0}}, true},
        ShapeCheckCase{"FixingBeyondTolerance", kBolt, {{30 - 10 + 2e-8, 0}}, false},
        ShapeCheckCase{"BesideTheFixing", kBolt, {{30, 10 + 1e-3}}, true},
        ShapeCheckCase{"PairWithinTolerance", kRing, {{-20, 0}, {-30 + 0.5e-8, 0}}, true},
        ShapeCheckCase{"PairBeyondTolerance", kRing, {{-20, 0}, {-30 + 2e-8, 0}}, false},
        ShapeCheckCase{"RefusedFeatures", withFeatures(100, 10, 0, -1, 0), {{0, 0}}, false}),
    [](const auto& testInfo) { return testInfo.param.name; });

struct RefusalCase {
    std::string name;
    Plate plate;
    std::string message;
};

class ShapeRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ShapeRefusal, SaysWhyInFrench)
{
    // ADD_FAILURE is reached only when plateShape() does not throw. The message is compared whole,
    // so a change of wording must be made in the cases too.
    try {
        plateShape(GetParam().plate);
        ADD_FAILURE() << "accepted";
    } catch (const cercles::Error& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
}

// The geometric refusals are near misses: 95 / 2 + 3 = 50.5 passes the rim at 50, 44 / 2 - 3 = 19
// cuts into the opening's radius of 20, and twelve holes on a circle of 30 are 30 * sin(15°),
// about 7.8, apart where 10 is needed. The 361 small holes would fit their plate, so only their
// number is refused.
INSTANTIATE_TEST_SUITE_P(
    Features, ShapeRefusal,
    ::testing::Values(
        RefusalCase{"NegativeMargin", withFeatures(100, 10, 0, -0.5, 0),
                    "La marge doit être positive ou nulle"},
        RefusalCase{"NegativeOpening", withFeatures(100, 10, 0, 0, -1),
                    "Le diamètre de l'ouverture centrale doit être positif ou nul"},
        RefusalCase{"OpeningAsLargeAsThePlate", withFeatures(100, 10, 0, 0, 100),
                    "L'ouverture centrale doit être plus petite que la plaque"},
        RefusalCase{"NoFixingHole", withFeatures(100, 10, 0, 0, 0, FixingCircle{0, 5, 80, 0}),
                    "Le nombre de fixations doit aller de 1 à 360"},
        RefusalCase{"TooManyFixingHoles",
                    withFeatures(1000, 10, 0, 0, 0, FixingCircle{361, 1, 900, 0}),
                    "Le nombre de fixations doit aller de 1 à 360"},
        RefusalCase{"NegativeFixingDiameter",
                    withFeatures(100, 10, 0, 0, 0, FixingCircle{4, -5, 80, 0}),
                    "Le diamètre des fixations doit être positif ou nul"},
        RefusalCase{"NegativeBoltCircle", withFeatures(100, 10, 0, 0, 0, FixingCircle{4, 5, -80, 0}),
                    "Le diamètre du cercle des fixations doit être positif ou nul"},
        RefusalCase{"FixingCrossesTheRim", withFeatures(100, 10, 0, 0, 0, FixingCircle{4, 6, 95, 0}),
                    "Les trous de fixation débordent de la plaque"},
        RefusalCase{"FixingCrossesTheOpening",
                    withFeatures(100, 10, 0, 0, 40, FixingCircle{4, 6, 44, 0}),
                    "Les trous de fixation empiètent sur l'ouverture centrale"},
        RefusalCase{"FixingsOverlap", withFeatures(100, 10, 0, 0, 0, FixingCircle{12, 10, 30, 0}),
                    "Les trous de fixation se chevauchent"}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(ShapeAccepts, FixingHolesTouchingTheRimOrEachOther)
{
    // The holes reach 90 / 2 + 5 = 50, exactly the rim: touching is allowed, crossing is not.
    EXPECT_NO_THROW(plateShape(withFeatures(100, 10, 0, 0, 0, FixingCircle{4, 10, 90, 0})));
    // Six holes of 10 on a circle of 20: neighbours exactly 10 apart.
    EXPECT_NO_THROW(plateShape(withFeatures(100, 10, 0, 0, 0, FixingCircle{6, 10, 20, 0})));
    // The last field is the first hole's angle in degrees: 45 puts it on the diagonal at radius
    // 90, and the next one follows at 135.
    const std::vector<Centre> centres = fixingCentres({4, 5, 180, 45});
    ASSERT_EQ(centres.size(), 4u);
    EXPECT_NEAR(centres[0].x, 90 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(centres[0].y, 90 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(centres[1].x, -90 / std::sqrt(2.0), 1e-12); // counter-clockwise
    EXPECT_NEAR(centres[1].y, 90 / std::sqrt(2.0), 1e-12);
}

// The most lattice points in the shape over a fine sweep of translations (and rotations).
std::size_t bruteLattice(const Plate& plate, int steps, int rotations)
{
    const double a = plate.holeDiameter + plate.gap;
    const double h = a * std::sqrt(3.0) / 2;
    const double reach = plate.plateDiameter;
    std::size_t best = 0;
    for (int k = 0; k < rotations; ++k) {
        // A triangular lattice looks the same after a turn of 60 degrees, so angles from 0 up to
        // pi / 3 cover every orientation; one rotation means the unturned lattice.
        const double angle = k * (std::numbers::pi / 3) / rotations;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        for (int u = 0; u < steps; ++u)
            for (int v = 0; v < steps; ++v) {
                // u and v walk one cell of the lattice, spanned by (a, 0) and (a / 2, h); a larger
                // shift would only repeat one already tried.
                const double tx = (u * a + v * a / 2) / steps;
                const double ty = v * h / steps;
                std::size_t count = 0;
                // The whole diameter is used, not the radius, because row j is shifted sideways by
                // j * a / 2 and i has to make up for it. With a plate of 60 and a pitch of 6, j
                // runs to 13 and i to 14.
                const int rows = static_cast<int>(reach / h) + 2;
                const int columns = static_cast<int>(reach / a) + 4;
                for (int j = -rows; j <= rows; ++j)
                    for (int i = -columns; i <= columns; ++i) {
                        const double x = i * a + j * a / 2 - tx;
                        const double y = j * h - ty;
                        // Each point is judged alone, so only the plate's limits count here; the
                        // lattice itself keeps the points a pitch apart.
                        if (isValidLayout(plate, {{c * x - s * y, s * x + c * y}}))
                            ++count;
                    }
                best = std::max(best, count);
            }
    }
    return best;
}

struct LatticeShapeCase {
    std::string name;
    Plate plate;
};

class ShapedLattice : public ::testing::TestWithParam<LatticeShapeCase> {};

// With an opening the lattice is exact: at least as many as any translation of a fine sweep;
// with fixing holes, sampled: at least as many as the sweep over the same rotations.
TEST_P(ShapedLattice, HoldsAtLeastWhatASweepFinds)
{
    const Plate& plate = GetParam().plate;
    const std::vector<Centre> holes = bestLattice(plate);
    // Checked after rounding to ten decimals, since rounding moves the centres and could push a
    // hole over a limit.
    EXPECT_TRUE(isValidLayout(plate, roundedForExport(holes)));
    const bool fixings = plate.features.fixings.has_value();
    // A sweep can miss the best position but never exceed it, so its count is a floor. 40 steps
    // try 1600 shifts; with fixing holes, 8 steps try 64.
    EXPECT_GE(holes.size(), bruteLattice(plate, fixings ? 8 : 40, fixings ? 1 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapedLattice,
    ::testing::Values(LatticeShapeCase{"SmallRing", withFeatures(60, 5, 1, 0, 20)},
                      LatticeShapeCase{"RingWithMargin", withFeatures(80, 6, 0, 2, 30)},
                      LatticeShapeCase{"NarrowBand", withFeatures(50, 4, 1, 0, 38)},
                      LatticeShapeCase{"MarginAlone", withFeatures(70, 5, 1, 4, 0)},
                      LatticeShapeCase{"BoltCircle",
                                       withFeatures(80, 5, 1, 1, 0, FixingCircle{3, 6, 60, 10})},
                      LatticeShapeCase{"RingAndFixings",
                                       withFeatures(90, 5, 1, 1, 30, FixingCircle{4, 5, 70, 45})}),
    [](const auto& testInfo) { return testInfo.param.name; });

// A margin alone is the bare disc of D - 2M: the same lattice, centre for centre.
TEST(ShapedLatticeMargin, IsTheLatticeOfTheSmallerDisc)
{
    // 210 less twice the margin of 5 is 200. The comparison is exact, so both plates have to yield
    // the same numbers in the same order.
    const std::vector<Centre> margin = bestLattice(withFeatures(210, 12, 1, 5, 0));
    const std::vector<Centre> smaller = bestLattice({200, 12, 1});
    ASSERT_EQ(margin.size(), smaller.size());
    for (std::size_t i = 0; i < margin.size(); ++i) {
        EXPECT_EQ(margin[i].x, smaller[i].x);
        EXPECT_EQ(margin[i].y, smaller[i].y);
    }
}

// The opening's and the obstacles' terms against central finite differences.
TEST(ShapePenaltyGradient, MatchesFiniteDifferences)
{
    UnitShape shape;
    shape.innerLimit = 3;
    shape.obstacles = {{{6, 0}, 2.5}, {{-4, 4}, 1.5}};
    shape.obstacleCircle = 5.8;
    shape.spread = 10;
    // The first and fourth circles are within 3 of the origin, the second and last within 2.5 of
    // (6, 0), the third within 1.5 of (-4, 4). None sits on a limit or on a centre.
    const std::vector<double> xy = {1.0, 0.5, 5.2, 0.7, -3.5, 3.2, 2.4, -1.1, 9, 9, 7.1, -0.4};
    const std::size_t count = xy.size() / 2;
    std::vector<double> gradient(xy.size(), 0.0);
    std::vector<double> shares(count, 0.0);
    const double value = shapePenalty(shape, xy.data(), count, gradient.data(), shares.data());
    EXPECT_GT(value, 0);
    double shared = 0;
    for (const double share : shares)
        shared += share;
    // With no pairs to count twice, the shares add up to the value itself.
    EXPECT_NEAR(shared, value, 1e-12);
    EXPECT_EQ(shares[4], 0.0); // (9, 9) is clear of everything
    const double step = 1e-6;
    for (std::size_t k = 0; k < xy.size(); ++k) {
        std::vector<double> plus = xy;
        std::vector<double> minus = xy;
        plus[k] += step;
        minus[k] -= step;
        const double numeric = (shapePenalty(shape, plus.data(), count, nullptr, nullptr) -
                                shapePenalty(shape, minus.data(), count, nullptr, nullptr)) /
                               (2 * step);
        EXPECT_NEAR(gradient[k], numeric, 1e-6) << "coordinate " << k;
    }
}

// Circles a hair inside and outside the opening, the obstacles and the band they lie in are
// counted exactly when the distances say so, as a plain look at every obstacle finds.
TEST(ShapePenaltyEdges, CountsWhatTheDistancesSayRightAtEveryLimit)
{
    UnitShape shape;
    shape.innerLimit = 3;
    shape.obstacles = {{{6, 0}, 1.5}, {{0, -6.2}, 1.2}};
    shape.obstacleCircle = 6.1;
    // The band runs from 6.1 - 1.6 = 4.5 to 7.7. The spread is as small as the obstacles allow:
    // the one at 6 is 0.1 off the circle and has a clearance of 1.5, so its disc reaches in to
    // 4.5, right to the band's edge.
    shape.spread = 1.6;
    std::vector<double> xy;
    auto around = [&](double cx, double cy, double radius) {
        for (int a = 0; a < 16; ++a) {
            const double angle = a * 0.39269908169872414;
            // Seven radii at each of 16 angles, 112 circles a call. The smallest shifts are close
            // to the last digit a double holds near 1, where rounding alone can decide the side.
            for (const double hair : {-3e-16, -1e-15, 0.0, 1e-15, 3e-16, -1e-9, 1e-9}) {
                xy.push_back(cx + radius * (1 + hair) * std::cos(angle));
                xy.push_back(cy + radius * (1 + hair) * std::sin(angle));
            }
        }
    };
    around(0, 0, *shape.innerLimit);
    around(0, 0, shape.obstacleCircle - shape.spread);
    around(0, 0, shape.obstacleCircle + shape.spread);
    for (const Obstacle& o : shape.obstacles)
        around(o.centre.x, o.centre.y, o.clearance);
    const std::size_t count = xy.size() / 2;
    std::vector<double> shares(count, 0.0);
    shapePenalty(shape, xy.data(), count, nullptr, shares.data());
    std::size_t counted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xy[2 * i];
        const double y = xy[2 * i + 1];
        // Strictly less: a circle exactly on a limit carries no penalty.
        bool expected = std::hypot(x, y) < *shape.innerLimit;
        for (const Obstacle& o : shape.obstacles)
            expected = expected || std::hypot(x - o.centre.x, y - o.centre.y) < o.clearance;
        EXPECT_EQ(shares[i] > 0, expected) << "circle at (" << x << ", " << y << ")";
        counted += expected ? 1 : 0;
    }
    // Both outcomes must occur, or the loop could pass with every circle on one side.
    EXPECT_GT(counted, 0u);
    EXPECT_LT(counted, count);
}

SearchLimits budget(std::uint64_t evaluations, unsigned threads)
{
    // The time is set high so that the evaluation count ends the search; one cut off by the clock
    // would depend on the machine's speed and could not be compared between runs.
    SearchLimits limits;
    limits.seconds = 600;
    limits.evaluations = evaluations;
    limits.seed = 5;
    limits.threads = threads;
    return limits;
}

struct ShapedSearchCase {
    std::string name;
    Plate plate;
};

class ShapedSearch : public ::testing::TestWithParam<ShapedSearchCase> {};

// Valid on the plate as it will be cut, never below its lattice or its rings, and the same
// layout on one thread as on three.
TEST_P(ShapedSearch, KeepsOffTheFeaturesAndBeatsItsBaselines)
{
    const Plate& plate = GetParam().plate;
    const SearchResult one = findMostHoles(plate, budget(20000, 1));
    EXPECT_TRUE(isValidLayout(plate, one.holes));
    // Restates the features in plain numbers for holesFit(), a second check beside
    // isValidLayout(). The bolt circle is spelled out as one centre for each fixing hole.
    cercles::testing::PlateFeaturesToCheck features{plate.features.margin,
                                                    plate.features.openingDiameter, {}, 0};
    if (plate.features.fixings) {
        for (const Centre& c : fixingCentres(*plate.features.fixings))
            features.fixings.emplace_back(c.x, c.y);
        features.fixingDiameter = plate.features.fixings->diameter;
    }
    EXPECT_TRUE(cercles::testing::holesFit(plate.plateDiameter, plate.holeDiameter, plate.gap,
                                           features, one.holes));
    // Must come before the dereference below. Each of these plates gets a count for rings, even
    // with only a margin; the bare plate further down gets none.
    ASSERT_TRUE(one.ringsCount);
    EXPECT_GE(one.holes.size(), std::max(one.latticeCount, *one.ringsCount));
    EXPECT_GT(one.holes.size(), 0u);
    const SearchResult three = findMostHoles(plate, budget(20000, 3));
    ASSERT_EQ(one.holes.size(), three.holes.size());
    for (std::size_t i = 0; i < one.holes.size(); ++i) {
        EXPECT_EQ(one.holes[i].x, three.holes[i].x);
        EXPECT_EQ(one.holes[i].y, three.holes[i].y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plates, ShapedSearch,
    ::testing::Values(ShapedSearchCase{"RingLight", withFeatures(100, 5, 1, 2, 40)},
                      ShapedSearchCase{"BoltCircle",
                                       withFeatures(100, 6, 1, 1.5, 0, FixingCircle{4, 5, 85, 45})},
                      ShapedSearchCase{"Everything",
                                       withFeatures(120, 5, 1, 1, 30, FixingCircle{6, 4, 100, 0})},
                      ShapedSearchCase{"MarginAlone", withFeatures(60, 5, 1, 3, 0)}),
    [](const auto& testInfo) { return testInfo.param.name; });

// With no feature the plate is today's: explicit zeros change nothing.
TEST(ShapedSearchBare, ZeroFeaturesGiveTheBareDiscsLayout)
{
    // {48, 5, 1} leaves the features at their defaults; explicit zeros must lead the search to the
    // same holes, with each x equal and not merely close.
    const SearchResult bare = findMostHoles({48, 5, 1}, budget(5000, 2));
    const SearchResult zeros = findMostHoles(withFeatures(48, 5, 1, 0, 0), budget(5000, 2));
    EXPECT_FALSE(bare.ringsCount);
    ASSERT_EQ(bare.holes.size(), zeros.holes.size());
    for (std::size_t i = 0; i < bare.holes.size(); ++i)
        EXPECT_EQ(bare.holes[i].x, zeros.holes[i].x);
}

} // namespace

namespace {

// The lattice refuses a plate of too many holes before anything lays out its rings.
TEST(ShapedSearchLimits, RefusesTooManyHolesBeforeLayingOutRings)
{
    SearchLimits limits;
    limits.evaluations = 100;
    // The features themselves are acceptable, so it is the number of holes that is refused: a
    // pitch of 4e6 on a diameter of 1e14 means some 6e14 holes, and 1.3e6 on 1e13 about 5e13.
    for (const Plate& plate : {withFeatures(1e14, 2e-5, 4e6, 0, 73.8),
                               withFeatures(1e13, 1e-6, 1.3e6, 200, 4, FixingCircle{8, 14, 244, 0})})
        EXPECT_THROW(findMostHoles(plate, limits), cercles::Error);
}

} // namespace
