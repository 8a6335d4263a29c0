/*
 * Checks the rounding of extended reals to 64-bit integers: ties go to the even neighbour, and
 * whatever cannot fit raises an Error with a fixed message. The values near the limits need a long
 * double with a 64-bit significand.
 */
#include "engine/error.h"
#include "engine/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using cercles::fp::ext;
using cercles::fp::round64;

// 2^62 + 0.5 uses all 64 significand bits; in a plain double the half would vanish.
constexpr ext kTwoTo62 = 4611686018427387904.0L;
constexpr ext kTwoTo63 = 9223372036854775808.0L;

struct Rounding {
    ext value;
    std::int64_t expected;
};

class Round64 : public testing::TestWithParam<Rounding> {};

// Halfway values go to the even neighbour, at every magnitude the 64-bit significand holds.
TEST_P(Round64, GoesToTheNearestWithHalvesToEven)
{
    EXPECT_EQ(round64(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Round64,
    testing::Values(Rounding{245.5L, 246}, Rounding{250.5L, 250}, Rounding{264.5L, 264},
                    Rounding{289.5L, 290}, Rounding{-2.5L, -2}, Rounding{-3.5L, -4},
                    Rounding{0.49999999999999999995L, 0}, Rounding{-0.5L, 0},
                    Rounding{kTwoTo62 + 0.5L, 4611686018427387904},
                    Rounding{kTwoTo62 + 1.5L, 4611686018427387906},
                    Rounding{kTwoTo63 - 1.5L, 9223372036854775806},
                    Rounding{-kTwoTo63, std::numeric_limits<std::int64_t>::min()}));

// The range is judged after rounding: 2^63 - 0.5 is below the limit, but its even neighbour is
// 2^63, which does not fit. At the other end -2^63 is valid and -2^63 - 1 is not.
TEST(Round64, OutsideTheRangeIsAnInvalidOperation)
{
    for (const ext value : {kTwoTo63, kTwoTo63 - 0.5L, -kTwoTo63 - 1.0L,
                            std::numeric_limits<ext>::infinity(),
                            std::numeric_limits<ext>::quiet_NaN()}) {
        try {
            round64(value);
            ADD_FAILURE() << "no error for " << static_cast<double>(value);
        } catch (const cercles::Error& error) {
            EXPECT_STREQ(error.what(), "Opération en virgule flottante incorrecte");
        }
    }
}

} // namespace
