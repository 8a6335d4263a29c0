#include "engine/error.h"
#include "packing/packing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using namespace cercles::packing;

SearchLimits budget(std::uint64_t evaluations, std::uint64_t seed = 1, unsigned threads = 2)
{
    SearchLimits limits;
    limits.seconds = 60;
    limits.evaluations = evaluations;
    limits.seed = seed;
    limits.threads = threads;
    return limits;
}

std::string errorOf(const Plate& plate)
{
    try {
        findMostHoles(plate, budget(100));
    } catch (const cercles::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(FindMostHolesErrors, RefusesAPitchThatIsNotPositive)
{
    for (const Plate& plate : {Plate{100, 10, -10}, Plate{100, 0, 0}, Plate{100, -2, 1}})
        EXPECT_EQ(errorOf(plate),
                  "Le diamètre des trous plus l'écart doit être strictement positif");
}

TEST(FindMostHolesEdges, GivesNoHoleWhereNoneFits)
{
    const SearchResult result = findMostHoles({9, 10, 0}, budget(1000));
    EXPECT_TRUE(result.holes.empty());
    EXPECT_EQ(result.latticeCount, 0u);
}

TEST(FindMostHolesEdges, GivesTheExactLatticeBeyondTheSearchedRatios)
{
    const Plate plate{400, 2, 0}; // ratio 200
    const SearchResult result = findMostHoles(plate, budget(1000));
    EXPECT_TRUE(result.latticeOnly);
    EXPECT_EQ(result.holes.size(), bestLattice(plate).size());
    EXPECT_EQ(result.latticeCount, result.holes.size());
    EXPECT_TRUE(isValidLayout(plate, result.holes));
    EXPECT_FALSE(findMostHoles({290, 2, 0}, budget(100)).latticeOnly);
}

// Plate 25 / 10 / 0: the lattice holds 3, a square of side 10 holds 4.
TEST(FindMostHolesStarts, NeverGivesFewerHolesThanTheBestValidStart)
{
    const Plate plate{25, 10, 0};
    const std::vector<Centre> square{{5, 5}, {-5, 5}, {-5, -5}, {5, -5}};
    const std::vector<Centre> overlapping{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const SearchResult result = findMostHoles(plate, budget(1), {overlapping, square});
    EXPECT_EQ(result.latticeCount, 3u);
    EXPECT_EQ(result.holes.size(), 4u);
    EXPECT_TRUE(isValidLayout(plate, result.holes));
}

} // namespace
