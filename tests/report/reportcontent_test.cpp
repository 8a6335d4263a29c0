/*
 * Checks how the content of a report is put together from a run: the three length captions, and
 * the copies of the ring and coordinate tables. The caption test is run on a table of values that
 * covers the changes of number notation. The other tests change or refill the line stores around a
 * copy to show that the copy stands on its own.
 */
#include "report/reportcontent.h"

#include <gtest/gtest.h>

namespace {

using namespace cercles;
using namespace cercles::report;

struct LengthCase {
    const char* name;
    double value;
    const char* separator;
    const char* text;
};

class LengthCaptionTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthCaptionTest, EachPrefixIsDirectlyFollowedByTheGeneralNumberText)
{
    const LengthCase& c = GetParam();
    // The same value is passed for all three lengths, so one expected text serves the three
    // captions and a prefix put in the wrong place still shows.
    const auto captions = lengthCaptions({c.value, c.value, c.value}, c.separator);
    EXPECT_EQ(captions[0], std::string("Diam.ext.=") + c.text);
    EXPECT_EQ(captions[1], std::string("Diam.trous=") + c.text);
    EXPECT_EQ(captions[2], std::string("Espace=") + c.text);
}

// The values sit on both sides of the change of notation: 0.0001 stays fixed while 0.00005 becomes
// 5E-5, with no padding in the exponent. The double sum 0.1 + 0.2 is 0.30000000000000004, and
// rounding it to 15 digits gives 0.3.
INSTANTIATE_TEST_SUITE_P(
    Values, LengthCaptionTest,
    ::testing::Values(LengthCase{"Integer", 200, ",", "200"},
                      LengthCase{"CommaSeparator", 2.5, ",", "2,5"},
                      LengthCase{"PointSeparator", 2.5, ".", "2.5"},
                      LengthCase{"BelowFixedRange", 0.00005, ".", "5E-5"},
                      LengthCase{"SmallestFixed", 0.0001, ".", "0.0001"},
                      LengthCase{"Huge", 1e20, ",", "1E20"},
                      LengthCase{"ScientificWithDigits", 1.5e15, ",", "1,5E15"},
                      LengthCase{"Negative", -12.75, ",", "-12,75"},
                      LengthCase{"NegativeScientific", -0.00005, ",", "-5E-5"},
                      LengthCase{"Zero", 0, ",", "0"},
                      LengthCase{"RoundedTo15Digits", 0.1 + 0.2, ".", "0.3"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ReportContent, CopiesAreIndependentOfTheTablesTheyCameFrom)
{
    LineStore rings;
    rings.appendLine("Cercle 0");
    rings.appendLine("");
    rings.appendLine("Total= 1");
    LineStore coordinates;
    coordinates.appendLine("C     N        X            Y");

    ReportContent content = makeReportContent({200, 12, 1}, ",", rings, coordinates);
    // One source is emptied and the other grows: content that merely referred to them would show 0
    // ring lines and 2 coordinate lines.
    rings.clear();
    coordinates.appendLine("later run");

    ASSERT_EQ(content.rings.size(), 3u);
    EXPECT_EQ(content.rings.line(1), "");
    EXPECT_EQ(content.rings.line(2), "Total= 1");
    ASSERT_EQ(content.coordinates.size(), 1u);
    EXPECT_EQ(content.labels[0], "Diam.ext.=200");
}

TEST(ReportContent, CopyReplacesEarlierLines)
{
    LineStore target;
    target.appendLine("old 1");
    target.appendLine("old 2");
    LineStore source;
    source.appendLine("new");
    // The target starts with two lines and must end with one, so copying clears it first instead
    // of appending.
    copyLines(target, source);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target.line(0), "new");
}

} // namespace
