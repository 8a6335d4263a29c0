#include "packing/parallelattempts.h"

#include <gtest/gtest.h>

namespace {

using cercles::packing::attemptsPerRound;

// On the clock, a round fills every wave of the threads it runs on, and stays about as large
// as asked; under an evaluation budget it is what was asked whatever the threads, which keeps
// a seed's rounds the same on every machine.
TEST(AttemptsPerRound, OnTheClockWholeWavesNearestToTheAskedSize)
{
    for (std::size_t asked : {1u, 8u, 16u}) {
        for (unsigned threads = 1; threads <= 40; ++threads) {
            SCOPED_TRACE(testing::Message() << asked << " asked on " << threads << " threads");
            const std::size_t timed = attemptsPerRound(asked, threads, true);
            EXPECT_EQ(timed % threads, 0u);
            EXPECT_GE(timed, threads);
            if (threads <= asked) {
                EXPECT_LE(2 * (timed > asked ? timed - asked : asked - timed), threads);
            }
            EXPECT_EQ(attemptsPerRound(asked, threads, false), asked);
        }
    }
    EXPECT_EQ(attemptsPerRound(16, 15, true), 15u);
    EXPECT_EQ(attemptsPerRound(16, 6, true), 18u);
}

} // namespace
