/*
 * Checks, character by character, the text produced for lengths, angles and hole counts. Tables of
 * values and expected strings feed the parameterised tests, while single tests cover the
 * separator, the fallback between the two real formats and the captions. The decimal separator is
 * passed in by the caller, and counts exist in a plain and a grouped form.
 */
#include "engine/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace cercles;

// The value is a long double so that a row can hold either a double literal or an extended one.
// Dropping or adding an L suffix changes the number tested: 9.995 gives 9,99 but 9.995L gives
// 10,00.
struct Fixed {
    long double value;
    int precision;
    const char* text;
};

class FixedText : public ::testing::TestWithParam<Fixed> {};

TEST_P(FixedText, WritesTwoDecimals)
{
    const Fixed& c = GetParam();
    EXPECT_EQ(fixedText(c.value, c.precision, ","), c.text);
}

// Rounding happens twice, first to the significant digits and then to two decimals. With precision
// 4, 360/43 = 8.37209... becomes 8.372 and then 8,37, while 1234.56 becomes 1235 and is padded to
// 1235,00. 9999.5 becomes 10000, one integer digit too many for the fixed form.
INSTANTIATE_TEST_SUITE_P(Values, FixedText, ::testing::Values(
    Fixed{26.0L, 10, "26,00"},
    Fixed{182.0L, 10, "182,00"},
    Fixed{0.125L, 10, "0,13"},                 // half away from zero
    Fixed{-0.125L, 10, "-0,13"},
    Fixed{0.115, 10, "0,12"},                  // 0.1150000000000000049... as a double
    Fixed{-0.005, 10, "-0,01"},
    Fixed{-0.004L, 10, "0,00"},                // no "-0,00"
    Fixed{-1.2e-15L, 10, "0,00"},              // cos 90° times a ring diameter
    Fixed{0.0L, 10, "0,00"},
    Fixed{-0.0L, 10, "0,00"},
    Fixed{9.995, 10, "9,99"},                  // 9.9949999999999992184... as a double
    Fixed{9.995L, 10, "10,00"},                // nearer 9.995 with the 64-bit significand
    Fixed{99.999L, 10, "100,00"},              // carry into a new integer digit
    Fixed{360.0L / 43, 4, "8,37"},
    Fixed{360.0L / 383, 4, "0,94"},
    Fixed{360.0L / 3141, 4, "0,11"},
    Fixed{360.0L / 25, 4, "14,40"},
    Fixed{360.0L / 31, 4, "11,61"},
    Fixed{123.456L, 4, "123,50"},              // four significant digits are fewer than two decimals
    Fixed{1234.56L, 4, "1235,00"},
    Fixed{9999.5L, 4, "1E4"},                  // five integer digits: the general format
    Fixed{1234567890.125L, 10, "1234567890,00"},
    // 0.125 less 2^-66: its 18-digit expansion is 0.125000000000000000, which then rounds up.
    Fixed{0.125L - 0x1p-66L, 10, "0,13"}));

TEST(FixedText, UsesTheGivenSeparator)
{
    EXPECT_EQ(fixedText(6.5L, 10, "."), "6.50");
    EXPECT_EQ(fixedText(-11.258330249197702L, 10, "."), "-11.26");
}

TEST(FixedText, MoreIntegerDigitsThanThePrecisionFallBackToTheGeneralFormat)
{
    // The fixed text would need more significant digits than the precision allows.
    EXPECT_EQ(fixedText(12345678901.0L, 10, ","), generalText(12345678901.0L, ",", 10));
    // 1e12 has thirteen integer digits against a precision of ten, and the sign does not alter the
    // fallback. Note the argument order: fixedText takes the precision before the separator,
    // generalText after it.
    EXPECT_EQ(fixedText(-1e12L, 10, ","), generalText(-1e12L, ",", 10));
}

struct General {
    double value;
    const char* separator;
    const char* text;
};

class GeneralText : public ::testing::TestWithParam<General> {};

TEST_P(GeneralText, FifteenSignificantDigitsShortestForm)
{
    const General& c = GetParam();
    // No precision is passed, so this pins the default of fifteen digits: 1.0 / 3 shows fifteen
    // threes.
    EXPECT_EQ(generalText(c.value, c.separator), c.text);
}

// The rows bracket both switches to an exponent: 999999999999999 stays plain but 1e15 does not,
// and 0.0001 stays plain but 5e-5 does not. The last kept digit is rounded, so 123456789012345678
// ends in 346 before its E17.
INSTANTIATE_TEST_SUITE_P(Values, GeneralText, ::testing::Values(
    General{200, ",", "200"},
    General{2.5, ",", "2,5"},
    General{2.5, ".", "2.5"},
    General{5e-5, ",", "5E-5"},
    General{0.0001, ",", "0,0001"},
    General{1e20, ",", "1E20"},
    General{-12.5, ",", "-12,5"},
    General{-5e-5, ",", "-5E-5"},
    General{0, ",", "0"},
    General{0.1, ",", "0,1"},
    General{1.0 / 3, ",", "0,333333333333333"},
    General{999999999999999, ",", "999999999999999"},
    General{1e15, ",", "1E15"},
    General{1.5e15, ",", "1,5E15"},
    General{123456789012345678.0, ",", "1,23456789012346E17"},
    General{0.000123456, ",", "0,000123456"},
    General{1e-300, ",", "1E-300"},
    General{1.7976931348623157e308, ",", "1,79769313486232E308"}));

TEST(IntegerText, PlainDecimal)
{
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(-26), "-26");
    EXPECT_EQ(integerText(786718), "786718");
    // The minimum has no positive counterpart in 64 bits, so code that negates the value before
    // writing its digits would overflow here.
    EXPECT_EQ(integerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// The singular holds for everything below two, zero and negatives included.
TEST(CountCaption, SingularUpToOne)
{
    EXPECT_EQ(countCaption(-1), "-1 trou");
    EXPECT_EQ(countCaption(0), "0 trou");
    EXPECT_EQ(countCaption(1), "1 trou");
    EXPECT_EQ(countCaption(2), "2 trous");
    EXPECT_EQ(countCaption(173), "173 trous");
    // The main window's label keeps plain digits.
    EXPECT_EQ(countCaption(11750), "11750 trous");
}

struct Grouped {
    std::int64_t value;
    const char* text;
};

class GroupedIntegerText : public ::testing::TestWithParam<Grouped> {};

// The sign does not count as a digit: -999 stays whole and -1000 is split after the 1. The
// separator U+202F takes three bytes in UTF-8, so byte length is not character count.
TEST_P(GroupedIntegerText, GroupsByThreeFromFourDigits)
{
    EXPECT_EQ(groupedIntegerText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, GroupedIntegerText, ::testing::Values(
    Grouped{0, "0"},
    Grouped{999, "999"},
    Grouped{1000, "1\u202F000"},
    Grouped{11750, "11\u202F750"},
    Grouped{236000, "236\u202F000"},
    Grouped{1234567, "1\u202F234\u202F567"},
    Grouped{-999, "-999"},
    Grouped{-1000, "-1\u202F000"},
    Grouped{std::numeric_limits<std::int64_t>::min(),
            "-9\u202F223\u202F372\u202F036\u202F854\u202F775\u202F808"}));

TEST(GroupedCountCaption, GroupsTheCountAndKeepsTheSingular)
{
    EXPECT_EQ(groupedCountCaption(1), "1 trou");
    EXPECT_EQ(groupedCountCaption(199), "199 trous");
    EXPECT_EQ(groupedCountCaption(9990103), "9\u202F990\u202F103 trous");
}

} // namespace
