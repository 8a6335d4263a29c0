#include "engine/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace cercles;

TEST(Windows1252, AsciiRunsAroundOtherCharacters)
{
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Cercle 12   60,00", "Cercle 12   60,00"},
        {"\u00B0 au d\u00E9but", "\xB0 au d\xE9" "but"},
        {"fin \u20AC", "fin \x80"},
        {"a\u0153b\u2019c", "a\x9C" "b\x92" "c"},
        // Outside the set, unassigned in it, malformed or cut short: one "?" each.
        {"x\u4E2Dy", "x?y"},
        {"x\u0081y", "x?y"},
        {"x\xFFy", "x?y"},
        {"x\xC3", "x?"},
        {"\xE2\x82" "ab", "??ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toWindows1252(c.utf8), c.expected) << c.utf8;
        std::string appended = "pre";
        appendWindows1252(appended, c.utf8);
        EXPECT_EQ(appended, "pre" + c.expected);
    }
}

} // namespace
