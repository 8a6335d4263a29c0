/*
 * Tests the G-code reader that the drill program's tests depend on. Short programs go through
 * replayProgram: the first test gives it faulty ones and expects a single fault from each, the
 * second gives it clean ones and checks the holes, unit and final state it records.
 */
#include "support/gcodereplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cercles::testing::replayProgram;

// The reader the program's tests rely on finds each fault it is meant to find.
TEST(GcodeReplay, FindsEachUnsafeMove)
{
    struct Case {
        const char* program;
        const char* fault; // the start of the one fault expected
    };
    // Each program has just one thing wrong, so a second fault reported would be a false alarm.
    const Case cases[] = {
        {"M3 S1000\nG0 X1 Y1\nG0 Z-1\n", "rapid move into the plate"},
        {"M3 S1000\nG1 Z-1 F100\nG1 X5 F100\n", "sideways move below the top of the plate"},
        {"G0 Z5\nG1 Z-1 F100\n", "into the plate with the spindle off"},
        {"M3 S1000\nG1 Z-1\n", "feed move without a feed"},
        {"M3 S1000\nG98 G81 X1 Y1 Z-2 R0 F10\n", "cycle whose R is not above the plate"},
        {"M3 S1000\nG0 Z5\nG98 G83 X1 Y1 Z-2 R1 F10\n", "G83 without a peck"},
        {"M30\nG0 X1\n", "a block after M30"},
        {"G0 X1 (open\n", "unreadable"},
        {"M3\n", "spindle started without a speed"},
    };
    for (const Case& c : cases) {
        const auto replay = replayProgram(c.program);
        // Fatal, since the next line reads faults[0].
        ASSERT_EQ(replay.faults.size(), 1u) << c.program;
        // A match at position 0 means "starts with", which leaves the reader free to add details
        // after the expected words.
        EXPECT_EQ(replay.faults[0].rfind(c.fault, 0), 0u) << replay.faults[0];
    }
}

TEST(GcodeReplay, RecordsTheHolesOfBothForms)
{
    const auto explicitForm = replayProgram("G21\nG90\nG17\nG0 Z5\nM3 S1000\n"
                                            "G0 X1 Y2\nG0 Z1\nG1 Z-3 F100\nG0 Z5\n"
                                            "G0 X4 Y2\nG0 Z1\nG1 Z-3 F100\nG0 Z5\n"
                                            "M5\nG0 X0 Y0\nM30\n");
    EXPECT_TRUE(explicitForm.faults.empty());
    ASSERT_EQ(explicitForm.holes.size(), 2u);
    EXPECT_EQ(explicitForm.holes[1].x, 4);
    EXPECT_EQ(explicitForm.holes[1].bottom, -3);
    EXPECT_EQ(explicitForm.unitCode, 21);
    EXPECT_TRUE(explicitForm.ended);

    // The block "X3 Y2" has no G word: the G81 cycle is modal, so it drills a second hole with the
    // same Z, R and F until G80 ends it.
    const auto canned = replayProgram("G20\nG0 Z0.2\nM3 S1000\nG98 G81 X1 Y2 Z-0.1 R0.04 F4\n"
                                      "X3 Y2\nG80\nM5\nM30\n");
    EXPECT_TRUE(canned.faults.empty());
    ASSERT_EQ(canned.holes.size(), 2u);
    EXPECT_EQ(canned.holes[0].bottom, -0.1);
    EXPECT_EQ(canned.unitCode, 20);
    EXPECT_EQ(canned.endZ, 0.2); // G98: back to where the cycle started
}

} // namespace
