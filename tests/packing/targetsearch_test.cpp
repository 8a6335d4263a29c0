#include "packing/platescale.h"
#include "packing/smallestplate.h"
#include "packing/targetsearch.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace cercles::packing;

constexpr std::size_t kCount = 130;

// A plate a little larger than the smallest plate found for kCount holes, so that they fit,
// and the lattice's layout on it, which holds fewer: the target search has to find the rest.
class TargetSearchOnAPlateMadeForItsCount : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SearchLimits limits;
        limits.seconds = 60;
        limits.evaluations = 100000;
        const SmallestPlateResult smallest = findSmallestPlate({kCount, 10, 1}, limits);
        ASSERT_EQ(smallest.holes.size(), kCount);
        plate_ = Plate{smallest.plateDiameter * (1 + 1e-3), 10, 1};
        lattice_ = roundedForExport(bestLattice(plate_));
    }

    static TargetSearchSetup setup(unsigned threads, std::uint64_t evaluations)
    {
        const PlateScale scale = plateScale(plate_);
        TargetSearchSetup setup;
        setup.centreLimit = scale.centreLimit;
        setup.halfPitch = scale.halfPitch;
        setup.accept = [halfPitch = scale.halfPitch](const std::vector<double>& xy)
            -> std::optional<std::vector<Centre>> {
            std::vector<Centre> holes;
            for (std::size_t k = 0; k + 1 < xy.size(); k += 2)
                holes.push_back({xy[k] * halfPitch, xy[k + 1] * halfPitch});
            holes = roundedForExport(holes);
            if (!isValidLayout(plate_, holes))
                return std::nullopt;
            return holes;
        };
        setup.seed = 3;
        setup.threads = threads;
        setup.evaluations = evaluations;
        setup.deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        return setup;
    }

    static inline Plate plate_{0, 1, 0};
    static inline std::vector<Centre> lattice_;
};

TEST_F(TargetSearchOnAPlateMadeForItsCount, FitsThemAllFromTheLatticesFewer)
{
    ASSERT_LT(lattice_.size(), kCount);
    constexpr std::uint64_t kBudget = 300000;
    TargetSearch search(setup(3, kBudget), lattice_);
    std::uint64_t spent = 0;
    const std::vector<Centre> found = search.finish([] {}, spent);
    EXPECT_GE(found.size(), kCount);
    EXPECT_TRUE(isValidLayout(plate_, found));
    // Each attempt's share is rounded up: a few evaluations over at most.
    EXPECT_GT(spent, kBudget / 2);
    EXPECT_LE(spent, kBudget + 100);
}

// Under an evaluation budget it trades nothing with the climb: what it is offered and asked
// changes nothing, and the layout is the same bits on any thread count.
TEST_F(TargetSearchOnAPlateMadeForItsCount, SameLayoutOnAnyThreadCountWhateverTheClimbDoes)
{
    TargetSearch one(setup(1, 40000), lattice_);
    TargetSearch four(setup(4, 40000), lattice_);
    four.offer(std::vector<Centre>(kCount + 5, Centre{0, 0}));
    EXPECT_FALSE(four.better(0).has_value());
    std::uint64_t spentOne = 0;
    std::uint64_t spentFour = 0;
    const std::vector<Centre> a = one.finish([] {}, spentOne);
    const std::vector<Centre> b = four.finish([] {}, spentFour);
    EXPECT_EQ(spentOne, spentFour);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(a.size(), lattice_.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
}

// On the clock, told to stop, it ends at once with a valid layout, at least its start.
TEST_F(TargetSearchOnAPlateMadeForItsCount, OnTheClockEndsWhenToldToStop)
{
    std::atomic<bool> stop{false};
    TargetSearchSetup timed = setup(2, 0);
    timed.evaluations.reset();
    timed.deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    timed.stop = &stop;
    TargetSearch search(timed, lattice_);
    const auto asked = std::chrono::steady_clock::now();
    std::uint64_t spent = 0;
    const std::vector<Centre> found = search.finish([&] { stop = true; }, spent);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::minutes(1));
    EXPECT_GE(found.size(), lattice_.size());
    EXPECT_TRUE(isValidLayout(plate_, found));
}

} // namespace
