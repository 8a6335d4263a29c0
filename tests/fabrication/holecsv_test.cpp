/*
 * Checks the hole list written as CSV: a header that names the unit, then one record per hole,
 * each ended by CR LF. The tests make a model with FabricationRun and pass it to holeCsvBytes, and
 * records cuts the result back into lines. Numbers must keep their point in any locale, as the
 * comma already separates the fields.
 */
#include "fabricationrun.h"

#include "engine/error.h"
#include "fabrication/holecsv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using namespace cercles;

namespace {

std::vector<std::string> records(const std::string& csv)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find("\r\n", start);
        if (end == std::string::npos) {
            // The fatal macros return without a value, which this function can't do, so the
            // failure is noted and the loop left by hand.
            ADD_FAILURE() << "a record without CR LF";
            break;
        }
        out.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

TEST(HoleCsv, OneRecordPerHoleInTableOrderUnderAHeader)
{
    struct Case {
        Arrangement arrangement;
        LengthUnit unit;
        std::size_t holes;
        const char* header;
        // Record 0 is the header. Concentric numbering starts at 0 with the centre hole, so hole
        // 172 is record 173; honeycomb numbering starts at 1, so hole 16 is record 16.
        std::vector<std::pair<std::size_t, const char*>> some; // record index and text
    };
    const Case cases[] = {
        {Arrangement::Concentric, LengthUnit::Millimetre, 173,
         "N,Cercle,X (mm),Y (mm),Diam. (mm)",
         {{1, "0,0,0.0,0.0,12.0"},
          {2, "1,1,13.0,0.0,12.0"},
          {3, "2,1,6.5,-11.2583302492,12.0"},
          {173, "172,7,90.0302464948,13.2497062639,12.0"}}},
        {Arrangement::Honeycomb, LengthUnit::Inch, 195, "N,Ligne,X (in),Y (in),Diam. (in)",
         {{1, "1,0,-91.0,0.0,12.0"},
          {16, "16,1,-84.5,11.2583302492,12.0"},
          {17, "17,-1,-84.5,-11.2583302492,12.0"}}},
    };
    for (const Case& c : cases) {
        FabricationRun run;
        ASSERT_EQ(run.run(c.arrangement, "200", "12", "1"), "");
        const std::vector<std::string> lines = records(holeCsvBytes(run.model(), c.unit));
        ASSERT_EQ(lines.size(), c.holes + 1);
        EXPECT_EQ(lines[0], c.header);
        for (const auto& [index, text] : c.some)
            EXPECT_EQ(lines.at(index), text);
    }
}

// CAM programs read "." whatever the locale of the machine that wrote the file.
TEST(HoleCsv, KeepsThePointUnderACommaLocale)
{
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no fr_FR.UTF-8 locale on this machine";
    // Without a comma in force the test would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Concentric, "200", "12", "1"), "");
    const std::string csv = holeCsvBytes(run.model(), LengthUnit::Millimetre);
    // The locale belongs to the whole process, so it is put back to "C" for the tests that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(csv.find("\r\n2,1,6.5,-11.2583302492,12.0\r\n"), std::string::npos);
}

TEST(HoleCsv, RefusesAModelThatCannotBeExported)
{
    FabricationRun run;
    ASSERT_NE(run.run(Arrangement::Concentric, "200", "abc", "1"), "");
    EXPECT_THROW(holeCsvBytes(run.model(), LengthUnit::Millimetre), Error);
}

} // namespace
