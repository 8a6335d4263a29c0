#include "engine/error.h"
#include "packing/contactpolish.h"
#include "packing/smallestplate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace {

using namespace cercles::packing;

SearchLimits budget(std::uint64_t evaluations, unsigned threads = 2, std::uint64_t seed = 1)
{
    SearchLimits limits;
    limits.seconds = 600;
    limits.evaluations = evaluations;
    limits.seed = seed;
    limits.threads = threads;
    return limits;
}

// The plate and its holes agree: N holes, valid on the plate less the margin, and the
// diameter the least multiple of a millionth that holds them, give or take the check's
// tolerance.
void expectPlateHolds(const SmallestPlateRequest& request, const SmallestPlateResult& result)
{
    ASSERT_EQ(result.holes.size(), request.holes);
    const double inside = result.plateDiameter - 2 * request.margin;
    EXPECT_TRUE(isValidLayout({inside, request.holeDiameter, request.gap}, result.holes));
    const std::vector<Centre> rounded = roundedForExport(result.holes);
    for (std::size_t i = 0; i < result.holes.size(); ++i) {
        EXPECT_EQ(rounded[i].x, result.holes[i].x);
        EXPECT_EQ(rounded[i].y, result.holes[i].y);
    }
    EXPECT_GE(result.plateDiameter, result.neededDiameter - 2 * kTolerance);
    EXPECT_LT(result.plateDiameter, result.neededDiameter + 1e-6 + kTolerance);
    EXPECT_NEAR(result.plateDiameter * 1e6, std::round(result.plateDiameter * 1e6), 1e-3);
}

struct Known {
    const char* name;
    std::size_t holes;
    double d;
    double e;
    double margin;
    double ratio; // (D - 2M + e) / (d + e) of the best packing, proven optimal for these N
};

class SmallestPlateKnown : public ::testing::TestWithParam<Known> {};

TEST_P(SmallestPlateKnown, FindsTheOptimalPlate)
{
    const Known known = GetParam();
    const SmallestPlateRequest request{known.holes, known.d, known.e, known.margin, 6};
    const SmallestPlateResult result = findSmallestPlate(request, budget(120'000));
    expectPlateHolds(request, result);
    const double optimal = known.ratio * (known.d + known.e) - known.e + 2 * known.margin;
    // Exact but for the export's rounding of the coordinates to ten decimals.
    EXPECT_NEAR(result.neededDiameter, optimal, 1e-9 * (known.d + known.e) + 2e-10);
    EXPECT_GE(result.plateDiameter, optimal - kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SmallestPlateKnown,
    ::testing::Values(Known{"OneHoleIsItsOwnPlate", 1, 5, 1, 0, 1},
                      Known{"TwoSideBySide", 2, 5, 1, 0, 2},
                      Known{"ThreeInATriangle", 3, 1, 0, 0, 1 + 2 / std::sqrt(3.0)},
                      Known{"FourInASquare", 4, 3, 0.5, 0, 1 + std::sqrt(2.0)},
                      Known{"SevenAroundOne", 7, 10, 2, 0, 3},
                      Known{"SevenWithAMargin", 7, 10, 2, 4.5, 3},
                      Known{"TenMillimetreScale", 5, 0.01, 0.002, 0, 1 + 1 / std::sin(M_PI / 5)}),
    [](const auto& param) { return std::string(param.param.name); });

// The search works in units of the pitch: scaled lengths scale the plate, and a margin
// adds twice itself, under the same seed and budget.
TEST(SmallestPlateScale, ScalesWithThePitchAndAddsTheMargin)
{
    const SmallestPlateResult unit = findSmallestPlate({19, 1, 0, 0, 6}, budget(60'000));
    const SmallestPlateResult large = findSmallestPlate({19, 40, 8, 0, 6}, budget(60'000));
    const SmallestPlateResult margin = findSmallestPlate({19, 1, 0, 3, 6}, budget(60'000));
    EXPECT_NEAR(large.neededDiameter, 48 * unit.neededDiameter - 8, 1e-7);
    EXPECT_NEAR(margin.neededDiameter, unit.neededDiameter + 6, 1e-12);
    expectPlateHolds({19, 40, 8, 0, 6}, large);
    expectPlateHolds({19, 1, 0, 3, 6}, margin);
}

struct Determinism {
    const char* name;
    SmallestPlateRequest request;
    std::uint64_t evaluations;
    std::uint64_t seed;
    unsigned threads; // against one
};

class SmallestPlateDeterminism : public ::testing::TestWithParam<Determinism> {};

TEST_P(SmallestPlateDeterminism, SameSeedAndBudgetGiveTheSamePlateOnAnyThreadCount)
{
    const Determinism& c = GetParam();
    const SmallestPlateResult one = findSmallestPlate(c.request, budget(c.evaluations, 1, c.seed));
    const SmallestPlateResult many =
        findSmallestPlate(c.request, budget(c.evaluations, c.threads, c.seed));
    EXPECT_EQ(one.neededDiameter, many.neededDiameter);
    ASSERT_EQ(one.holes.size(), many.holes.size());
    for (std::size_t i = 0; i < one.holes.size(); ++i) {
        EXPECT_EQ(one.holes[i].x, many.holes[i].x);
        EXPECT_EQ(one.holes[i].y, many.holes[i].y);
    }
    expectPlateHolds(c.request, one);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, SmallestPlateDeterminism,
    ::testing::Values(
        Determinism{"FewHoles", {30, 5, 1, 0, 6}, 120'000, 9, 6},
        // From fifty holes the starts and the hops are crushed.
        Determinism{"CrushedFromFifty", {60, 5, 1, 0, 6}, 120'000, 4, 6},
        // The first round takes 3.2 million, the last share goes to polished hops.
        Determinism{"PolishedHopsAtTheEnd", {20, 5, 1, 0, 6}, 3'500'000, 2, 6},
        // Beyond a hundred and twenty holes the first round's starts are crushed lattices,
        // the budget ending among them.
        Determinism{"CrushedStarts", {130, 2, 0.5, 0, 6}, 64'000, 5, 4},
        // Beyond where every attempt is polished, a round's best is, on the calling thread;
        // a third of the attempts start from rings on a core, settled within the budget.
        Determinism{"RoundBestPolished", {kAttemptsPolishedUpTo + 1, 1, 0, 0, 6}, 80'000, 3, 4}),
    [](const auto& param) { return std::string(param.param.name); });

// The search improves on the lattice's nearest points, and tells each smaller plate as
// it goes, never a larger one than before.
TEST(SmallestPlateProgress, ReportsAShrinkingPlateAndBeatsTheLattice)
{
    std::vector<double> reported;
    const SmallestPlateRequest request{37, 1, 0, 0, 6};
    // A budget with room to spare: when the search first comes upon the best layout moves
    // with the last bits of its arithmetic.
    const SmallestPlateResult result = findSmallestPlate(
        request, budget(150'000), [&](const SmallestPlateProgress& p) { reported.push_back(p.plateDiameter); });
    ASSERT_GE(reported.size(), 2u);
    for (std::size_t i = 1; i < reported.size(); ++i)
        EXPECT_LE(reported[i], reported[i - 1]);
    EXPECT_EQ(reported.back(), result.plateDiameter);
    // 37 centres of the lattice around one: three rings, a plate of 7 diameters; the record is
    // below 6.76.
    EXPECT_LT(result.plateDiameter, 6.8);
    expectPlateHolds(request, result);
}

TEST(SmallestPlateStop, EndsSoonAfterTheFlagWithAValidPlate)
{
    std::atomic<bool> stop{false};
    const SmallestPlateRequest request{3000, 2, 0.5, 0, 6};
    SearchLimits limits;
    limits.seconds = 120;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    const auto started = std::chrono::steady_clock::now();
    const SmallestPlateResult result = findSmallestPlate(request, limits, {}, &stop);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    stopper.join();
    // Generous for a loaded machine; a search that ignored the flag would run two minutes.
    EXPECT_LT(seconds, 5);
    expectPlateHolds(request, result);
}

TEST(SmallestPlateErrors, RefusesWhatItCannotLayOut)
{
    const struct {
        SmallestPlateRequest request;
        const char* message;
    } cases[] = {
        {{0, 5, 1, 0, 6}, "Le nombre de trous doit être compris entre 1 et 20 000"},
        {{20'001, 5, 1, 0, 6}, "Le nombre de trous doit être compris entre 1 et 20 000"},
        {{10, 5, -5, 0, 6}, "Le diamètre des trous plus l'écart doit être strictement positif"},
        {{10, NAN, 1, 0, 6}, "Les longueurs doivent être des nombres finis"},
        {{10, 5, 1, INFINITY, 6}, "Les longueurs doivent être des nombres finis"},
        {{10, 5, 1, -0.5, 6}, "La marge ne peut pas être négative"},
    };
    for (const auto& c : cases) {
        std::string message = "(no error)";
        try {
            findSmallestPlate(c.request, budget(100));
        } catch (const cercles::Error& error) {
            message = error.what();
        }
        EXPECT_EQ(message, c.message) << c.request.holes;
    }
}

} // namespace
