/*
 * Checks the bytes of a table file: each line is converted from UTF-8 to Windows-1252 and ended by
 * CR LF, the last one included.
 */
#include "engine/linestore.h"
#include "engine/tablefile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace cercles;

TEST(TableFileBytes, CrLfAfterEveryLineInWindows1252)
{
    LineStore lines;
    lines.appendLine("           C      Diam.   Nbr   Angle");
    lines.appendLine("Cercle 1   26,00   6   60,00\u00B0");
    lines.appendLine("");
    EXPECT_EQ(tableFileBytes(lines), "           C      Diam.   Nbr   Angle\r\n"
                                     "Cercle 1   26,00   6   60,00\xB0\r\n"
                                     "\r\n");
    // No lines give no bytes, whereas an empty line still gives its CR LF.
    EXPECT_EQ(tableFileBytes(LineStore{}), "");
    EXPECT_EQ(tableFileBytes(std::vector<std::string>{"é", "€"}), "\xE9\r\n\x80\r\n");
}

} // namespace
