/*
 * Drives findMostHoles end to end, from a plate, a budget and optional starting layouts to the
 * returned SearchResult. Refused plates are compared by their error text, while accepted ones go
 * through isValidLayout and are measured against the count bestLattice gives for the same plate.
 * Runs that must be repeatable are limited by an evaluation count through a shared helper. The
 * stop test sets a time limit instead and ends its runs from outside, through the stop flag or a
 * throwing progress handler.
 */
#include "engine/error.h"
#include "packing/packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using namespace cercles::packing;

// The evaluation count is meant to run out before the 60 seconds do: a run cut by the clock would
// end at a different point each time, and the comparison across thread counts would mean nothing.
SearchLimits budget(std::uint64_t evaluations, std::uint64_t seed = 1, unsigned threads = 2)
{
    SearchLimits limits;
    limits.seconds = 60;
    limits.evaluations = evaluations;
    limits.seed = seed;
    limits.threads = threads;
    return limits;
}

// Only cercles::Error is caught, so an exception of another type escapes and fails the test. The
// fallback text equals none of the expected messages, so a plate accepted by mistake fails the
// comparison too.
std::string errorOf(const Plate& plate)
{
    try {
        findMostHoles(plate, budget(100));
    } catch (const cercles::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(FindMostHolesErrors, RefusesPlatesItCannotLayOut)
{
    // Shared by the three plates whose hole diameter plus gap is not above zero: 10 - 10 = 0, 0 +
    // 0 = 0 and -2 + 1 = -1.
    const std::string notPositive = "Le diamètre des trous plus l'écart doit être strictement positif";
    const struct {
        Plate plate;
        std::string message;
    } cases[] = {
        {{100, 10, -10}, notPositive},
        {{100, 0, 0}, notPositive},
        {{100, -2, 1}, notPositive},
        {{100, std::numeric_limits<double>::infinity(), 1}, "Les longueurs doivent être des nombres finis"},
        {{1e7, 1, 0}, "Trop de trous : le réseau en compterait plus de deux millions"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.plate), c.message) << c.plate.plateDiameter;
}

TEST(FindMostHolesEdges, GivesNoHoleWhereNoneFits)
{
    // A hole of 10 is wider than the plate of 9, so even a single centred hole sticks out. That
    // gives an empty result, not an error.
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
    // A ratio of 145 is still searched, so the switch to the lattice alone lies above it and no
    // higher than 200.
    EXPECT_FALSE(findMostHoles({290, 2, 0}, budget(100)).latticeOnly);
}

// Plate 25 / 10 / 0: the lattice holds 3, a square of side 10 holds 4.
TEST(FindMostHolesStarts, NeverGivesFewerHolesThanTheBestValidStart)
{
    // Centres may lie up to (25 - 10) / 2 = 7.5 from the middle. The square's corners are at 7.07
    // and its sides are exactly 10, so it is valid. The other start has more circles, five, but
    // they are 1 apart: taking it by count alone would give an invalid layout.
    const Plate plate{25, 10, 0};
    const std::vector<Centre> square{{5, 5}, {-5, 5}, {-5, -5}, {5, -5}};
    const std::vector<Centre> overlapping{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const SearchResult result = findMostHoles(plate, budget(1), {overlapping, square});
    EXPECT_EQ(result.latticeCount, 3u);
    EXPECT_EQ(result.holes.size(), 4u);
    EXPECT_TRUE(isValidLayout(plate, result.holes));
    for (std::size_t i = 1; i < result.holes.size(); ++i)
        EXPECT_LE(std::hypot(result.holes[i - 1].x, result.holes[i - 1].y),
                  std::hypot(result.holes[i].x, result.holes[i].y) + 1e-12);
}

} // namespace

namespace {

struct SearchCase {
    std::string name;
    Plate plate;
    std::uint64_t evaluations;
    std::size_t atLeast; // what the search must reach within the budget
};

class SearchOnPlates : public ::testing::TestWithParam<SearchCase> {};

// Every layout returned passes the checker and holds at least the lattice; on the small
// plates the search finds the best-known counts well within the budget.
TEST_P(SearchOnPlates, ReturnsValidLayoutsBeatingTheLattice)
{
    const SearchCase& c = GetParam();
    const SearchResult result = findMostHoles(c.plate, budget(c.evaluations));
    EXPECT_TRUE(isValidLayout(c.plate, result.holes));
    // Exact equality is intended: it holds only if the returned centres already are the rounded
    // ones, so exporting them neither moves nor loses a hole.
    EXPECT_EQ(roundedForExport(result.holes).size(), result.holes.size());
    for (const Centre& hole : roundedForExport(result.holes)) {
        const auto same = [&](const Centre& other) { return other.x == hole.x && other.y == hole.y; };
        EXPECT_TRUE(std::any_of(result.holes.begin(), result.holes.end(), same));
    }
    EXPECT_EQ(result.latticeCount, bestLattice(c.plate).size());
    EXPECT_GE(result.holes.size(), result.latticeCount);
    EXPECT_GE(result.holes.size(), c.atLeast);
    EXPECT_FALSE(result.latticeOnly);
}

// With OnlyOneFits the centres reach 4.5 and a pair needs 5. With NineteenOnTheLimit they reach
// 20, two pitches, which takes 1 + 6 + 12 lattice points, the outermost exactly on the limit. The
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Plates, SearchOnPlates,
    ::testing::Values(SearchCase{"FourWhereTheLatticeHoldsThree", {25, 10, 0}, 5000, 4},
                      SearchCase{"ElevenWhereTheLatticeHoldsTen", {40, 10, 0}, 10000, 11},
                      SearchCase{"OnlyOneFits", {19, 10, 0}, 1000, 1},
                      SearchCase{"NineteenOnTheLimit", {50, 10, 0}, 2000, 19},
                      SearchCase{"ManyHolesSmallBudget", {200, 12, 1}, 5000, 195}),
    [](const auto& testInfo) { return testInfo.param.name; });

// The same seed and budget give the same layout on any thread count: on a small plate, and on
// a bare disc of more than a hundred and twenty holes, where a target search runs beside the
// climb on threads of its own.
TEST(FindMostHolesDeterminism, SameSeedAndBudgetGiveTheSameLayoutOnAnyThreadCount)
{
    const struct {
        Plate plate;
        std::uint64_t evaluations;
        std::uint64_t seed;
        unsigned threads;
    } cases[] = {{{48, 5, 1}, 10000, 7, 3}, {{140, 10, 0}, 60000, 5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "D = " << c.plate.plateDiameter);
        const SearchResult one = findMostHoles(c.plate, budget(c.evaluations, c.seed, 1));
        const SearchResult more = findMostHoles(c.plate, budget(c.evaluations, c.seed, c.threads));
        // Beating the lattice shows that the search contributed; two runs that both fell back on
        // the lattice would agree trivially.
        EXPECT_GT(one.holes.size(), one.latticeCount);
        ASSERT_EQ(one.holes.size(), more.holes.size());
        for (std::size_t i = 0; i < one.holes.size(); ++i) {
            EXPECT_EQ(one.holes[i].x, more.holes[i].x);
            EXPECT_EQ(one.holes[i].y, more.holes[i].y);
        }
    }
}

TEST(FindMostHolesStop, EndsWithTheBestLayoutSoFar)
{
    const Plate plate{200, 12, 1};
    SearchLimits limits;
    limits.seconds = 600;
    std::atomic<bool> stop{false};
    std::vector<SearchProgress> reports;
    const SearchResult result = findMostHoles(
        plate, limits, {},
        [&](const SearchProgress& progress) {
            // The list is filled without a lock, which relies on reports arriving one at a time.
            // The first report already raises the stop flag.
            reports.push_back(progress);
            stop = true;
        },
        &stop);
    EXPECT_TRUE(isValidLayout(plate, result.holes));
    EXPECT_GE(result.holes.size(), result.latticeCount);
    ASSERT_FALSE(reports.empty());
    // The last report must describe the layout that is returned, even when the run is cut short.
    EXPECT_EQ(reports.back().bestCount, result.holes.size());
    EXPECT_LT(reports.back().fractionDone, 0.5);

    // A progress handler that throws ends the search with its exception, threads joined.
    int calls = 0;
    EXPECT_THROW(findMostHoles(plate, limits, {},
                               [&](const SearchProgress&) {
                                   // The first report returns normally, so the exception comes
                                   // from a later one. No stop flag is passed here, leaving the
                                   // throw as what ends the run early.
                                   if (++calls > 1)
                                       throw std::runtime_error("handler");
                               }),
                 std::runtime_error);

    // With the flag raised before the call, the result holds just as many holes as the lattice.
    const std::atomic<bool> stopped{true};
    const SearchResult before = findMostHoles(plate, limits, {}, {}, &stopped);
    EXPECT_EQ(before.holes.size(), before.latticeCount);
}

} // namespace
