/*
 * Checks the conversion from UTF-8 to Windows-1252, both as a new string and appended to one, and
 * the test that tells whether a text fits that set.
 */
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
    // Some literals are split after a hex escape, as in "\xE9" "but", because the escape would
    // otherwise take in the b as one more digit.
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

TEST(Windows1252, TellsWhatItHolds)
{
    struct Case {
        const char* text;
        bool holds;
    };
    // A "?" in the text itself counts as held, so the answer can't be had by looking for "?" in
    // the converted text.
    for (const Case c : {Case{",", true}, Case{"?", true}, Case{"\u00B7", true},
                         Case{"\u20AC", true}, Case{"a?b", true}, Case{"\u03A9", false},
                         Case{"\u066B", false}, Case{"?\u03A9", false}, Case{"\xC3", false}})
        EXPECT_EQ(cercles::holdsInWindows1252(c.text), c.holds) << c.text;
}
