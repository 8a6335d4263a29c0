/*
 * Checks the arithmetic helpers beneath the layouts: rounding and truncation to 64-bit integers,
 * division, storing a long double as double, narrowing to 32 bits, and the closing period of error
 * texts. Invalid results must surface as an Error with a fixed French message instead of passing
 * on as infinity, NaN or a wrapped integer. The expected values rely on a long double with a
 * 64-bit significand.
 */
#include "engine/error.h"
#include "engine/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

namespace fp = cercles::fp;

// Runs the action and returns the text of the Error it throws. Another type of exception passes
// through and fails the test.
std::string messageOf(auto&& action)
{
    try {
        action();
    } catch (const cercles::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(Arithmetic, ConstantsHaveTheSixtyFourBitSignificand)
{
    // Both are the long doubles nearest to the true values, not doubles widened.
    EXPECT_EQ(fp::kPi, 3.14159265358979323851281e0L);
    EXPECT_NE(fp::kPi, static_cast<long double>(M_PI));
    EXPECT_EQ(fp::kDegreesToRadians, 0.0174532925199432957691e0L);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Truncation drops the fraction, so
// -1.52 gives -1 where rounding gives -2.
TEST(Arithmetic, RoundGoesHalfToEvenTruncTowardZero)
{
    struct Case { long double value; std::int64_t rounded, truncated; };
    for (const Case c : {Case{2.5L, 2, 2}, Case{3.5L, 4, 3}, Case{-2.5L, -2, -2},
                         Case{-0.5L, 0, 0}, Case{245.5L, 246, 245}, Case{250.5L, 250, 250},
                         Case{264.5L, 264, 264}, Case{289.5L, 290, 289}, Case{-1.52L, -2, -1},
                         Case{16.52L, 17, 16}}) {
        EXPECT_EQ(fp::round64(c.value), c.rounded) << static_cast<double>(c.value);
        EXPECT_EQ(fp::trunc64(c.value), c.truncated) << static_cast<double>(c.value);
    }
}

TEST(Arithmetic, RoundingOutsideSixtyFourBitsIsAnInvalidOperation)
{
    // One more than the largest 64-bit integer. The range is lopsided: -2^63 is still valid,
    // whereas +2^63 is not.
    const long double twoTo63 = std::ldexp(1.0L, 63);
    EXPECT_EQ(messageOf([&] { fp::round64(twoTo63); }), "Opération en virgule flottante incorrecte");
    EXPECT_EQ(messageOf([&] { fp::trunc64(-twoTo63 * 2); }), "Opération en virgule flottante incorrecte");
    EXPECT_EQ(fp::round64(-twoTo63), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(messageOf([&] { fp::round64(std::numeric_limits<long double>::quiet_NaN()); }),
              "Opération en virgule flottante incorrecte");
    EXPECT_FALSE(fp::truncFits64(twoTo63));
    // 2^63 - 1 needs all 64 bits of the significand. As a double it would become 2^63 and no
    // longer fit.
    EXPECT_TRUE(fp::truncFits64(twoTo63 - 1));
}

// A non-zero value over zero, of either sign, is a division by zero. Zero over zero has no defined
// result and counts as an invalid operation.
TEST(Arithmetic, DivisionFaultsAreTellApart)
{
    EXPECT_EQ(messageOf([] { fp::divide(1.0L, 0.0L); }), "Division par zéro en virgule flottante");
    EXPECT_EQ(messageOf([] { fp::divide(-3.0L, -0.0L); }), "Division par zéro en virgule flottante");
    EXPECT_EQ(messageOf([] { fp::divide(0.0L, 0.0L); }), "Opération en virgule flottante incorrecte");
    EXPECT_EQ(fp::divide(1.0L, 4.0L), 0.25L);
}

// The long double 1e400 is finite, so the overflow arises in the conversion to double.
TEST(Arithmetic, StoreRoundsToDoubleAndOverflowsBeyondItsRange)
{
    EXPECT_EQ(fp::store(0.1L), 0.1);
    EXPECT_EQ(fp::store(1e308L), 1e308);
    EXPECT_EQ(messageOf([] { fp::store(1e400L); }), "Débordement en virgule flottante");
    EXPECT_EQ(messageOf([] { fp::store(-1e309L); }), "Débordement en virgule flottante");
    // Just below the largest double plus half an ulp still rounds to it.
    EXPECT_EQ(fp::store(static_cast<long double>(std::numeric_limits<double>::max())),
              std::numeric_limits<double>::max());
}

TEST(Arithmetic, NarrowingRefusesWhatThirtyTwoBitsCannotHold)
{
    EXPECT_EQ(fp::narrow32(2147483647), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(fp::narrow32(-2147483648LL), -2147483647 - 1);
    // Requires some Error without fixing its wording.
    EXPECT_NE(messageOf([] { fp::narrow32(2147483648LL); }), "(no error)");
}

// The period follows a letter or digit, accented letters included. Text ending in a period,
// parenthesis or space is left alone, and so is empty text.
TEST(ErrorBox, ClosingPeriodRule)
{
    struct Case { const char* message; const char* shown; };
    for (const Case c : {Case{"Erreur d'écriture dans le flux", "Erreur d'écriture dans le flux."},
                         Case{"Total 12", "Total 12."},
                         Case{"Déjà fait.", "Déjà fait."},
                         Case{"Voir (ci-dessus)", "Voir (ci-dessus)"},
                         Case{"Fin ", "Fin "},
                         Case{"Accès refusé", "Accès refusé."},  // ends in a non-ASCII letter
                         Case{"", ""}}) {
        EXPECT_EQ(cercles::withClosingPeriod(c.message), c.shown) << c.message;
    }
}

} // namespace
