#include "cli/options.h"

#include <gtest/gtest.h>

namespace {

using namespace cercles;
using cercles::cli::parseOptions;

TEST(CliOptions, DefaultsAndValues)
{
    std::string problem;
    const auto plain = parseOptions({"200", "12", "1"}, problem);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->arrangement, Arrangement::Concentric);
    EXPECT_FALSE(plain->decimalSeparator);
    EXPECT_EQ(plain->holeColour, kRed);

    const auto full = parseOptions({"--forme=nid", "--separateur", ".", "--couleur", "#0080fF",
                                    "--trace", "t.txt", "2", "1", "0"},
                                   problem);
    ASSERT_TRUE(full) << problem;
    EXPECT_EQ(full->arrangement, Arrangement::Honeycomb);
    EXPECT_EQ(full->decimalSeparator, ".");
    EXPECT_EQ(full->holeColour, rgb(0x00, 0x80, 0xFF));
    EXPECT_EQ(full->traceFile, "t.txt");
    EXPECT_EQ(full->outerDiameter, "2");

    // A multi-byte separator is one character.
    const auto arabic = parseOptions({"--separateur", "\u066B", "2", "1", "0"}, problem);
    ASSERT_TRUE(arabic) << problem;
    EXPECT_EQ(arabic->decimalSeparator, "\u066B");
}

} // namespace
