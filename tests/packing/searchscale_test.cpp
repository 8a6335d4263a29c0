/*
 * Checks that the hole search depends on a plate's proportions and not on the size of its numbers,
 * and that it still gives a usable layout when cut short. The parameterised suite takes the search
 * in millimetres as reference and repeats it on the same plate multiplied by large factors, under
 * the same budget. The tests after it cover pitches too small to be accepted, budgets that end
 * almost at once and a stop flag already raised.
 */
#include "engine/error.h"
#include "packing/packing.h"
#include "support/holesfit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using namespace cercles::packing;

// Seed and thread count are fixed, so two searches given the same count differ only in their
// plate.
SearchLimits evaluations(std::uint64_t count)
{
    SearchLimits limits;
    limits.seconds = 600;
    limits.evaluations = count;
    limits.seed = 3;
    limits.threads = 2;
    return limits;
}

// All three lengths take the factor, which keeps their ratios: {48, 5, 1} has a pitch of 6, an
// eighth of the plate, in any unit.
Plate scaled(const Plate& plate, double unit)
{
    return {plate.plateDiameter * unit, plate.holeDiameter * unit, plate.gap * unit};
}

struct ScaleCase {
    std::string name;
    Plate plate; // in millimetres
    std::uint64_t evaluations;
};

class SearchInEveryUnit : public ::testing::TestWithParam<ScaleCase> {};

// The same plate in millimetres, nanometres and far beyond: the same lattice and the same
// count, each layout valid in its own unit.
TEST_P(SearchInEveryUnit, FindsTheSameCount)
{
    const ScaleCase& c = GetParam();
    const SearchResult reference = findMostHoles(c.plate, evaluations(c.evaluations));
    // Asserted, since comparing other units with an invalid reference would prove nothing.
    ASSERT_TRUE(cercles::testing::holesFit(c.plate.plateDiameter, c.plate.holeDiameter,
                                           c.plate.gap, reference.holes));
    // The largest length is 1000 * 1e100 = 1e103: its square still fits a double, its fourth power
    // would overflow.
    for (const double unit : {1e6, 1e12, 1e100}) {
        const Plate plate = scaled(c.plate, unit);
        const SearchResult result = findMostHoles(plate, evaluations(c.evaluations));
        EXPECT_EQ(result.latticeCount, reference.latticeCount) << unit;
        EXPECT_EQ(result.holes.size(), reference.holes.size()) << unit;
        EXPECT_TRUE(isValidLayout(plate, result.holes)) << unit;
        EXPECT_TRUE(cercles::testing::holesFit(plate.plateDiameter, plate.holeDiameter,
                                               plate.gap, result.holes))
            << unit;
    }
}

// Four holes of 10 in a square need 10 * (1 + sqrt 2) = 24.1, within 25; four neighbouring lattice
// points need 10 * (1 + sqrt 3) = 27.3.
INSTANTIATE_TEST_SUITE_P(
    Plates, SearchInEveryUnit,
    ::testing::Values(ScaleCase{"LatticeAlone", {200, 12, 1}, 1},
                      ScaleCase{"FourWhereTheLatticeHoldsThree", {25, 10, 0}, 3000},
                      ScaleCase{"SearchedBeyondTheLattice", {48, 5, 1}, 20000},
                      ScaleCase{"GapAsLargeAsTheHoles", {1000, 1, 10}, 1}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(SearchScale, RefusesPitchesTheExportsCannotWrite)
{
    const std::string message =
        "Le diamètre des trous plus l'écart est trop petit pour les dix décimales des exports";
    // Both plates are ten holes wide, an ordinary ratio: the refusal comes from the absolute
    // pitch.
    for (const Plate& plate : {Plate{1e-8, 1e-9, 0}, Plate{1e-300, 1e-301, 0}}) {
        try {
            findMostHoles(plate, evaluations(10));
            ADD_FAILURE() << plate.plateDiameter << " not refused";
        } catch (const cercles::Error& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_THROW(bestLattice(plate), cercles::Error);
    }
    // Six holes around one span exactly three diameters, so this accepted small pitch also leaves
    // no slack.
    EXPECT_EQ(findMostHoles({3e-4, 1e-4, 0}, evaluations(100)).latticeCount, 7u);
}

// A plate far from the unit, its search ending on a tiny budget: never below the lattice.
TEST(SearchBudget, NeverGivesLessThanTheLatticeOnAnyBudget)
{
    const Plate plate{1e11, 1, 1e9};
    const SearchResult counted = findMostHoles(plate, evaluations(1));
    EXPECT_EQ(counted.latticeCount, 9080u);
    EXPECT_EQ(counted.holes.size(), 9080u);

    // The clock ends this search, so its count may vary between runs and only bounds are checked.
    SearchLimits timed;
    timed.seconds = 0.01;
    const SearchResult result = findMostHoles(plate, timed);
    EXPECT_GE(result.holes.size(), result.latticeCount);
    EXPECT_GT(result.holes.size(), 0u);
    EXPECT_TRUE(isValidLayout(plate, result.holes));
}

// A stop that comes while the lattice of a plate of two million holes is being sought ends
// it with the best translation examined so far, a valid layout.
TEST(SearchStop, EndsTheLatticeEarlyWithAValidLayout)
{
    const Plate plate{1480, 1, 0};
    const std::atomic<bool> stopped{true};
    const SearchResult result = findMostHoles(plate, evaluations(1000), {}, {}, &stopped);
    EXPECT_FALSE(result.latticeComplete);
    EXPECT_TRUE(result.latticeOnly);
    EXPECT_EQ(result.holes.size(), result.latticeCount);
    // A full lattice holds about 0.907 * 1480 * 1480 = 1.99 million holes.
    EXPECT_GT(result.holes.size(), 1'900'000u);
    EXPECT_TRUE(isValidLayout(plate, result.holes));

    EXPECT_TRUE(findMostHoles({48, 5, 1}, evaluations(10)).latticeComplete);
}

} // namespace
