/*
 * Checks the ten-decimal text used by the exports and its numeric counterpart. exportDigits
 * produces the text, roundedToExportDigits the value that text stands for, and the two must agree
 * so that calculations and written files use the same number.
 */
#include "engine/exportdigits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace cercles {
namespace {

struct DigitsCase {
    const char* name;
    double value;
    std::string text;
};

class ExportDigitsTest : public testing::TestWithParam<DigitsCase> {};

TEST_P(ExportDigitsTest, WritesTheCorrectlyRoundedTenDecimals)
{
    const std::optional<ExportDigits> digits = exportDigits(GetParam().value);
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->text(), GetParam().text);
    // Read back, the digits give the value the exports mean.
    EXPECT_EQ(roundedToExportDigits(GetParam().value), std::stod(GetParam().text));
}

// The ties are exact binary values half-way between two ten-decimal numbers: rounding by
// scaling and adding a half would round both of them up.
INSTANTIATE_TEST_SUITE_P(
    Values, ExportDigitsTest,
    testing::Values(DigitsCase{"Half", 0.5, "0.5000000000"},
                    DigitsCase{"ManyDecimals", 1.23456789012345, "1.2345678901"},
                    DigitsCase{"NegativeRoundedAway", -11.258330249251, "-11.2583302493"},
                    DigitsCase{"TieToEvenDown", 0.00048828125, "0.0004882812"},
                    DigitsCase{"TieToEvenUp", 0.00146484375, "0.0014648438"},
                    DigitsCase{"JustAboveHalfAUnit", 0x1p-34, "0.0000000001"},
                    DigitsCase{"BelowHalfAUnit", 0x1p-35, "0.0000000000"},
                    DigitsCase{"NegativeBelowHalfAUnit", -0x1p-35, "-0.0000000000"},
                    DigitsCase{"Huge", 0x1p100, "1267650600228229401496703205376.0000000000"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ExportDigits, TheLargestLengthFits)
{
    const std::optional<ExportDigits> digits = exportDigits(-DBL_MAX);
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->text().substr(0, 5), "-1797");
    // Sign, 309 integer digits, point and ten decimals: 321 characters, the longest text a double
    // can need.
    EXPECT_EQ(digits->text().size(), 1 + 309 + 1 + 10);
    EXPECT_EQ(roundedToExportDigits(-DBL_MAX), -DBL_MAX);
}

// Infinities and NaN give an empty optional, and rounding returns them unchanged.
TEST(ExportDigits, ValuesWithoutDigitsHaveNoneAndStayAsTheyAre)
{
    for (const double value : {std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(exportDigits(value)) << value;
        const double rounded = roundedToExportDigits(value);
        // NaN is unequal to itself, so it needs the separate isnan check.
        EXPECT_TRUE(rounded == value || (std::isnan(rounded) && std::isnan(value))) << value;
    }
}

} // namespace
} // namespace cercles
