/*
 * Checks the UTF-8 decoder and the validity test on the same cases, so the two must agree on what
 * is malformed.
 */
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace cercles;

// Every character of the text as decoded, nothing for a malformed one.
std::vector<std::optional<char32_t>> decoded(std::string_view text)
{
    std::vector<std::optional<char32_t>> out;
    // There is no increment here because decodeUtf8 moves pos on itself, by one byte for a
    // malformed character; if it ever left pos alone, the loop would not end.
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(decodeUtf8(text, pos));
    return out;
}

TEST(Utf8, DecodesEachCharacterAndSkipsOneByteOfAMalformedOne)
{
    // Stands for one malformed byte. The surrogate ED A0 80 gives three of them: ED is refused
    // alone, then A0 and 80 are each met as a stray continuation.
    const std::optional<char32_t> bad;
    const struct {
        const char* name;
        std::string text;
        std::vector<std::optional<char32_t>> characters;
        bool valid;
    } cases[] = {
        {"ascii", "a1", {U'a', U'1'}, true},
        {"two bytes", "\xC2\xB0", {U'\u00B0'}, true},
        {"three bytes", "\xE2\x82\xAC", {U'\u20AC'}, true},
        {"four bytes", "\xF0\x9F\x98\x80", {U'\U0001F600'}, true},
        {"last code point", "\xF4\x8F\xBF\xBF", {U'\U0010FFFF'}, true},
        {"stray continuation", "\x80" "a", {bad, U'a'}, false},
        {"truncated", "\xE2\x82", {bad, bad}, false},
        {"continuation missing", "\xC3" "a", {bad, U'a'}, false},
        {"overlong", "\xC0\x80", {bad, bad}, false},
        {"overlong three", "\xE0\x80\xAF", {bad, bad, bad}, false},
        {"surrogate", "\xED\xA0\x80", {bad, bad, bad}, false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {bad, bad, bad, bad}, false},
        {"bad lead", "\xFF", {bad}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(c.text), c.characters);
        EXPECT_EQ(isValidUtf8(c.text), c.valid);
    }
}

} // namespace
