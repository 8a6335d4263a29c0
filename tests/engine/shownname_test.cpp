/*
 * Checks that text shown to the user stays on one line: control characters become visible escapes,
 * and a name that holds one is also put in guillemets.
 */
#include "engine/shownname.h"

#include <gtest/gtest.h>

namespace {

using namespace cercles;

TEST(ShownName, QuotesOnlyANameWithAControlCharacter)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    // A backslash alone changes nothing; beside a newline it is doubled, so that it can't be taken
    // for part of an escape.
    for (const Case c : {Case{"plaque.txt", "plaque.txt"},
                         Case{"/tmp/été 2024/a b.csv", "/tmp/été 2024/a b.csv"},
                         Case{"a\\b", "a\\b"},
                         Case{"a\nb.txt", "« a\\nb.txt »"},
                         Case{"a\\n\n", "« a\\\\n\\n »"},
                         Case{"t\tr\r\x1b\x7f", "« t\\tr\\r\\x1B\\x7F »"}})
        EXPECT_EQ(shownName(c.name), c.shown) << c.name;
}

TEST(ShownName, MessagesKeepToOneLine)
{
    EXPECT_EQ(withVisibleControls("Impossible de créer le fichier /a\nb. Accès refusé"),
              "Impossible de créer le fichier /a\\nb. Accès refusé");
    EXPECT_EQ(withVisibleControls("C:\\plaque"), "C:\\plaque");
}

} // namespace
