/*
 * Runs cercles-cli as a process through runCli and compares its exit code, its two output streams
 * and its saved files with exact expected texts. The usual plate is 200 across with holes of 12
 * and gaps of 1, so the pitch is 13 and the same figures come back in the tables and the trace.
 * Exit code 0 is a finished run, 1 a run stopped by its values or files, and 2 a refused command
 * line. Runs whose expected text holds decimals fix the separator or the locale, because the
 * default follows the environment.
 */
#include "support/clirunner.h"

#include "support/scratchfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fcntl.h>

namespace {

using namespace cercles::testing;
namespace fs = std::filesystem;

// Gives the tests that save files a scratch folder, reached through path(); the plain TEST cases
// look at the exit code and the streams.
class CliFiles : public cercles::testing::ScratchFolderTest {
protected:
    CliFiles() : ScratchFolderTest("cercles-cli-files-") {}
};

TEST(Cli, DefaultConcentricRunOnStandardOutput)
{
    const CliResult r = runCli({"--separateur", ",", "200", "12", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = splitLines(r.out);
    // Ring table, empty line, coordinate table, empty line, count.
    ASSERT_EQ(lines.size(), 10u + 1 + 173 + 1 + 1);
    EXPECT_EQ(lines[0], "           C      Diam.   Nbr   Angle");
    EXPECT_EQ(lines[2], "Cercle 1   26,00   6   60,00\u00B0");
    EXPECT_EQ(lines[9], "Total= 173");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "C     N        X            Y");
    // Second hole of ring 1: radius 13 at 60° gives 13 * cos 60° = 6,50 and 13 * sin 60° = 11,26.
    EXPECT_EQ(lines[13], "1     2     6,50      11,26");
    // Ring 7 has radius 7 * 13 = 91 and 43 holes, so its last hole is 360 / 43 = 8,37° short of a
    // full turn, which puts it just below the X axis.
    EXPECT_EQ(lines[183], "7     43     90,03      -13,25");
    EXPECT_EQ(lines[184], "");
    EXPECT_EQ(lines[185], "173 trous");
}

TEST(Cli, HoneycombRun)
{
    // No separator is set, since none of the lines checked here holds a decimal.
    const CliResult r = runCli({"--forme", "nid", "200", "12", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = splitLines(r.out);
    ASSERT_EQ(lines.size(), 1u + 1 + 196 + 1 + 1);
    EXPECT_EQ(lines[0], "Total= 195");
    EXPECT_EQ(lines[2], "N      X        Y");
    EXPECT_EQ(lines[3], "1     182      0");
    EXPECT_EQ(lines.back(), "195 trous");
}

TEST(Cli, SeparatorFollowsTheSystemLocaleLikeTheWindow)
{
    struct Case { const char* variable; const char* ringLine; };
    for (const Case c : {Case{"LC_ALL=fr_FR.UTF-8", "Cercle 1   26,00   6   60,00\u00B0"},
                         Case{"LC_ALL=en_US.UTF-8", "Cercle 1   26.00   6   60.00\u00B0"},
                         Case{"LC_ALL=de_DE.UTF-8", "Cercle 1   26,00   6   60,00\u00B0"}}) {
        // LC_ALL outranks LANG and the other LC_ variables, so this one entry settles the locale
        // whatever the test inherits.
        const CliResult r = runCli({"200", "12", "1"}, {c.variable});
        ASSERT_EQ(r.exitCode, 0) << c.variable << ": " << r.err;
        EXPECT_EQ(splitLines(r.out)[2], c.ringLine) << c.variable;
    }
    // Under a comma locale a point is not a number, as in the window.
    const CliResult r = runCli({"12.5", "12", "1"}, {"LC_ALL=fr_FR.UTF-8"});
    // The command line is well formed and only a value fails to parse, so the code is 1 and not
    // the 2 of bad usage.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "'12.5' n'est pas une valeur en virgule flottante correcte.\n");
}

TEST_F(CliFiles, TablesAreWrittenAsTheWindowSavesThem)
{
    const CliResult r = runCli({"--separateur", ",", "--anneaux", path("anneaux.txt"),
                                "--coordonnees", path("coord.txt"), "200", "12", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ""); // nothing printed when files are asked for
    const std::string rings = readFile(path("anneaux.txt"));
    const std::vector<std::string> ringLines = splitLines(rings, "\r\n");
    ASSERT_EQ(ringLines.size(), 10u);
    // In the file the degree sign is the single byte B0, not the two-byte UTF-8 form printed on
    // standard output.
    EXPECT_EQ(ringLines[2], "Cercle 1   26,00   6   60,00\xB0");
    // The last 12 bytes are the 10 of the total plus CR LF; the line count asserted above keeps
    // the subtraction from wrapping.
    EXPECT_EQ(rings.substr(rings.size() - 12), "Total= 173\r\n");
    const std::string coordinates = readFile(path("coord.txt"));
    EXPECT_EQ(std::count(coordinates.begin(), coordinates.end(), '\n'), 173);
    EXPECT_EQ(std::count(coordinates.begin(), coordinates.end(), '\r'), 173);
}

TEST_F(CliFiles, TraceListsTheCanvasCalls)
{
    const CliResult r = runCli({"--couleur", "#00FF80", "--trace", path("trace.txt"), "200", "12", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> trace = splitLines(readFile(path("trace.txt")));
    ASSERT_EQ(trace.size(), 1213u);
    // The canvas has 2 pixels per unit around 250, 250. The first hole, at 13, 0 with radius 6, is
    // centred on 276, 250 and spans 264 to 288 and 238 to 262. Colours are logged blue first:
    // #00FF80 becomes 0080FF00.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 10),
              (std::vector<std::string>{"repaint", "brush 00FFFFFF", "ellipse 50 50 450 450",
                                        "brush 0080FF00", "ellipse 264 238 288 262",
                                        "brush 00000000", "moveto 271 250", "lineto 281 250",
                                        "moveto 276 245", "lineto 276 255"}));
    EXPECT_EQ(trace.back(), "lineto 250 256");
}

TEST_F(CliFiles, AFailedRunWritesWhatItProducedAndExitsWithOne)
{
    // 5 + -5 makes a pitch of 0, refused after the plate, the table header and the row of ring 0
    // are out, so both files hold just those.
    const CliResult r = runCli({"--anneaux", path("anneaux.txt"), "--trace", path("trace.txt"),
                                "200", "5", "-5"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Le diamètre du trou plus l'espace entre 2 trous doit être supérieur à 0.\n");
    EXPECT_EQ(readFile(path("anneaux.txt")),
              "           C      Diam.   Nbr   Angle\r\nCercle 0         0       1      0 \r\n");
    EXPECT_EQ(splitLines(readFile(path("trace.txt"))),
              (std::vector<std::string>{"repaint", "brush 00FFFFFF", "ellipse 50 50 450 450"}));
}

TEST_F(CliFiles, AFileThatCannotBeCreatedIsReported)
{
    const std::string target = path("absent/anneaux.txt");
    const CliResult r = runCli({"--anneaux", target, "200", "12", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Impossible de créer le fichier \"" + target +
                         "\". Le chemin d'accès spécifié est introuvable.\n");
}

TEST(Cli, TextsAreUsedAsTyped)
{
    // Blanks around a number parse; "--" lets a text that looks like an option follow.
    const CliResult blanks = runCli({"--separateur", ",", " 200 ", "12", "1"});
    EXPECT_EQ(blanks.exitCode, 0) << blanks.err;
    // After "--" the text "--12" is a length that fails to parse, hence 1; read as an unknown
    // option it would give 2.
    const CliResult dashes = runCli({"--separateur", ",", "--", "200", "--12", "1"});
    EXPECT_EQ(dashes.exitCode, 1);
    EXPECT_EQ(dashes.err, "'--12' n'est pas une valeur en virgule flottante correcte.\n");
    // A negative diameter is a valid number that leaves room for no hole: the run succeeds with a
    // count of 0, in the singular.
    const CliResult negative = runCli({"--forme", "nid", "--", "-200", "12", "1"});
    EXPECT_EQ(negative.exitCode, 0) << negative.err;
    EXPECT_EQ(splitLines(negative.out).back(), "0 trou");
    const CliResult empty = runCli({"200", "", "1"});
    EXPECT_EQ(empty.err, "'' n'est pas une valeur en virgule flottante correcte.\n");
}

TEST(Cli, BadUsageExitsWithTwo)
{
    // The first entry is an empty command line; the last ends on an option without its value.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"200", "12"},
                                               {"200", "12", "1", "4"},
                                               {"--forme", "carre", "200", "12", "1"},
                                               {"--couleur", "rouge", "200", "12", "1"},
                                               {"--separateur", ",,", "200", "12", "1"},
                                               {"--inconnue", "200", "12", "1"},
                                               {"200", "12", "1", "--trace"}}) {
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(r.err.find("Usage : cercles-cli"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
