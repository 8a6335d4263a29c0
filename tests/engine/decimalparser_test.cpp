/*
 * Checks the decimal reader from both sides: texts it accepts with their exact long double value,
 * and texts it refuses with the message shown to the user. The grammar is optional spaces, a sign,
 * digits with at most one separator, and an exponent. The caller supplies the separator, so the
 * same text can be valid in one locale and refused in another.
 */
#include "engine/decimalparser.h"
#include "engine/error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cercles::parseDecimal;

struct Accepted {
    const char* text;
    const char* separator;
    long double value;
};

class ParserAccepts : public ::testing::TestWithParam<Accepted> {};

// The comparison is exact, so a value that passed through double on the way would fail for 0,1.
TEST_P(ParserAccepts, ReadsTheValue)
{
    const Accepted& c = GetParam();
    EXPECT_EQ(parseDecimal(c.text, c.separator), c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, ParserAccepts, ::testing::Values(
    Accepted{"200", ",", 200.0L},
    Accepted{"12,5", ",", 12.5L},
    Accepted{"12.5", ".", 12.5L},
    Accepted{"  12,5  ", ",", 12.5L},
    Accepted{"-5", ",", -5.0L},
    Accepted{"+5", ",", 5.0L},
    Accepted{",", ",", 0.0L},          // a lone separator is a mantissa
    Accepted{",5", ",", 0.5L},
    Accepted{"5,", ",", 5.0L},
    Accepted{"5E-5", ",", 5e-5L},
    Accepted{"1e3", ",", 1000.0L},
    Accepted{"1E+2", ",", 100.0L},
    Accepted{"7E", ",", 7.0L},         // a letter without digits is exponent 0
    Accepted{"7e+", ",", 7.0L},
    Accepted{"0,1", ",", 0.1L},        // read with the 64-bit significand, not as a double
    Accepted{"1e400", ",", 1e400L}));  // beyond double, yet it parses

// CTAD turns the string literals of std::pair{"", ","} into const char*, which matches this
// parameter type.
class ParserRefuses : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ParserRefuses, NamesTheWholeText)
{
    const auto& [text, separator] = GetParam();
    try {
        parseDecimal(text, separator);
        // Reached only when no exception was thrown. The returned value does not matter here.
        FAIL() << "accepted \"" << text << '"';
    } catch (const cercles::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string("'") + text + "' n'est pas une valeur en virgule flottante correcte");
    }
}

// Several of these are accepted by the C library's strtold, which skips a leading tab and reads
// 0x10, inf and nan.
INSTANTIATE_TEST_SUITE_P(Texts, ParserRefuses, ::testing::Values(
    std::pair{"", ","},
    std::pair{"   ", ","},
    std::pair{"-", ","},
    std::pair{"+", ","},
    std::pair{"12.5", ","},      // the other locale's separator
    std::pair{"12,5", "."},
    std::pair{"1,2,3", ","},
    std::pair{"abc", ","},
    std::pair{"12a", ","},
    std::pair{"1 2", ","},       // blanks only around the number
    std::pair{"\t12", ","},      // and only spaces count as blanks
    std::pair{"12\n", ","},
    std::pair{"E5", ","},        // the mantissa is missing
    std::pair{"- 5", ","},
    std::pair{"0x10", ","},
    std::pair{"inf", ","},
    std::pair{"nan", ","},
    std::pair{"1e5e5", ","}));

// The message quotes the text as typed, outer spaces included, even though spaces around a number
// are ignored when parsing.
TEST(Parser, MessageKeepsBlanksAndAccents)
{
    try {
        parseDecimal(" 12 mm ", ",");
        FAIL();
    } catch (const cercles::Error& error) {
        EXPECT_STREQ(error.what(), "' 12 mm ' n'est pas une valeur en virgule flottante correcte");
    }
}

} // namespace
