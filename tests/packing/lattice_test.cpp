#include "packing/packing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace cercles::packing;

struct LatticeCase {
    std::string name;
    Plate plate;
    std::size_t count;
};

class ExactLattice : public ::testing::TestWithParam<LatticeCase> {};

// Holes of 10 with no gap, so the pitch is 10 and the centres' limit is (D - 10) / 2. The
// counts follow from the smallest discs around a few lattice points: one point (radius 0),
// two neighbours (5), a triangle (10 / sqrt 3 = 5.774), a rhombus (10 sqrt 3 / 2 = 8.660),
// a hexagon with its centre (10).
TEST_P(ExactLattice, CountsTheBestTranslation)
{
    const std::vector<Centre> holes = bestLattice(GetParam().plate);
    EXPECT_EQ(holes.size(), GetParam().count);
    EXPECT_TRUE(isValidLayout(GetParam().plate, roundedForExport(holes)));
}

INSTANTIATE_TEST_SUITE_P(
    SmallDiscs, ExactLattice,
    ::testing::Values(LatticeCase{"NoRoom", {9.99, 10, 0}, 0},
                      LatticeCase{"OneHoleExactlyFilling", {10, 10, 0}, 1},
                      LatticeCase{"PairJustBeyondTolerance", {20 - 2e-8, 10, 0}, 1},
                      LatticeCase{"PairWithinTolerance", {20 - 4e-10, 10, 0}, 2},
                      LatticeCase{"PairOnTheLimit", {20, 10, 0}, 2},
                      LatticeCase{"PairBelowTriangle", {21.54, 10, 0}, 2},
                      LatticeCase{"Triangle", {21.55, 10, 0}, 3},
                      LatticeCase{"TriangleBelowRhombus", {27.32, 10, 0}, 3},
                      LatticeCase{"Rhombus", {27.33, 10, 0}, 4},
                      LatticeCase{"HexagonOnTheLimit", {30, 10, 0}, 7},
                      LatticeCase{"GapCountsInThePitch", {33, 10, 1}, 7},
                      LatticeCase{"HexagonJustBeyondTolerance", {30 - 2e-8, 10, 0}, 4}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Plate 250 / 2 / 0: the lattice centred on a hole puts every point of norm
// i^2 + ij + j^2 <= 62^2 inside, 18 of them at exactly 124 from the centre (3844 = 2^2 31^2
// has 6 (2 + 1) representations), and no translation does better.
TEST(ExactLatticeOnTheLimit, CountsTheHolesExactlyOnTheEdge)
{
    std::size_t inside = 0;
    for (long i = -130; i <= 130; ++i)
        for (long j = -130; j <= 130; ++j)
            inside += i * i + i * j + j * j <= 62 * 62 ? 1 : 0;

    const std::vector<Centre> holes = bestLattice({250, 2, 0});
    ASSERT_EQ(holes.size(), inside);
    std::size_t onTheEdge = 0;
    for (const Centre& hole : holes)
        onTheEdge += std::abs(std::hypot(hole.x, hole.y) - 124) < 1e-9 ? 1 : 0;
    EXPECT_EQ(onTheEdge, 18u);
    EXPECT_TRUE(isValidLayout({250, 2, 0}, roundedForExport(holes)));
    EXPECT_LT(bestLattice({250 - 1e-7, 2, 0}).size(), inside);
}

TEST(ExactLatticeOrder, SortsFromTheCentreOutward)
{
    const std::vector<Centre> holes = bestLattice({200, 12, 1});
    for (std::size_t i = 1; i < holes.size(); ++i)
        EXPECT_LE(std::hypot(holes[i - 1].x, holes[i - 1].y),
                  std::hypot(holes[i].x, holes[i].y) + 1e-12);
}

} // namespace
