#include "packing/shrinkingcontainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace cercles::packing;

struct Settling {
    const char* name;
    double from;
    bool thorough;
};

class SettleMeetingNoDirection : public ::testing::TestWithParam<Settling> {};

// Two coincident circles have no direction to part along, and a line search from there steps
// to where nothing is finite. The step ends there instead of iterating on to its caps (over a
// hundred thousand evaluations a step), and the layout stays finite.
TEST_P(SettleMeetingNoDirection, EndsTheStepAndKeepsAFiniteLayout)
{
    const Settling c = GetParam();
    ShrinkingContainer container(2, 5);
    std::vector<double> xy{1, 1, 1, 1, 5, 0};
    double limit = 5;
    container.settle(xy, limit, c.from, c.thorough);
    EXPECT_LT(container.evaluations(), 2'000u);
    for (double coordinate : xy)
        EXPECT_TRUE(std::isfinite(coordinate));
    EXPECT_TRUE(std::isfinite(limit));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SettleMeetingNoDirection,
    ::testing::Values(Settling{"FromAHundredth", 1e-2, false}, Settling{"ThoroughFromAHundredth", 1e-2, true},
                      Settling{"ThoroughAtTheLastWeights", 1e-12, true}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
