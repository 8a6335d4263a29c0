/*
 * Checks CSV quoting: a field is wrapped in quotes when it holds a comma, a quote, a carriage
 * return or a line feed, with inner quotes doubled, and is otherwise written as it is.
 */
#include "engine/csvfield.h"

#include <gtest/gtest.h>

namespace {

using namespace cercles;

TEST(CsvField, QuotesOnlyWhatNeedsIt)
{
    const struct {
        const char* field;
        const char* written;
    } cases[] = {
        {"Total= 173", "Total= 173"},
        {"X (mm)", "X (mm)"},
        {"", ""},
        {"Espace=2,5", "\"Espace=2,5\""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"12\"", "\"12\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"ligne\r\nsuivante", "\"ligne\r\nsuivante\""},
        {"cr\r", "\"cr\r\""},
        {"seul\n", "\"seul\n\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvField(c.field), c.written) << c.field;
        // Starts from a non-empty string to show that the field is appended and the existing text
        // kept.
        std::string out = "before,";
        appendCsvField(out, c.field);
        EXPECT_EQ(out, std::string("before,") + c.written) << c.field;
    }
}

} // namespace
