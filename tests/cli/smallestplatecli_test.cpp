/*
 * Checks the command-line mode that is given a number of holes and looks for the smallest plate to
 * hold them, first at option parsing alone and then through whole runs. The option tests compare
 * either the filled fields or the exact refusal text. The run tests take the plate diameter from
 * the closing line of the output, then hand the hole centres exported by a second run to holesFit,
 * so the printed size and the exported positions are checked against each other. Files written by
 * a run go into the fixture's scratch folder.
 */
#include "parsedoptions.h"
#include "support/clirunner.h"
#include "support/holesfit.h"
#include "support/scratchfolder.h"

#include "cli/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace cercles;
using cercles::testing::CliResult;
using cercles::testing::runCli;
using cercles::testing::splitLines;

namespace {

struct Hole {
    double x, y;
};

TEST(SmallestPlateOptions, ReadTheCountTheMarginAndTwoLengths)
{
    std::string problem;
    // The "--" ends the options, so 5 and 1 are read as lengths. The margin is expected back as
    // the text typed, decimal comma included: parsing does not turn it into a number.
    const auto options = cercles::testing::parsedOptions(
        {"--trous", "120", "--marge", "2,5", "--duree", "4", "--graine", "3", "--", "5", "1"}, problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->search.holes, 120u);
    EXPECT_EQ(options->search.margin, "2,5");
    EXPECT_EQ(options->search.seconds, 4);
    // Giving a count does not set this flag. The outer diameter stays empty further down because
    // it is the unknown here, and the two lengths go to the hole and the gap.
    EXPECT_FALSE(options->search.enabled);
    EXPECT_EQ(options->holeDiameter, "5");
    EXPECT_EQ(options->gap, "1");
    EXPECT_EQ(options->outerDiameter, "");
}

TEST(SmallestPlateOptions, RefuseWhatDoesNotFit)
{
    // The counts 0 and 20001 sit just outside the accepted range, and "-3" is still taken as the
    // value of --trous rather than as an option. Three lengths and a single one get the same
    // refusal, since exactly two must follow.
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } cases[] = {
        {{"--trous", "0", "5", "1"}, "nombre de trous attendu, de 1 à 20 000 : 0"},
        {{"--trous", "20001", "5", "1"}, "nombre de trous attendu, de 1 à 20 000 : 20001"},
        {{"--trous", "-3", "5", "1"}, "nombre de trous attendu, de 1 à 20 000 : -3"},
        {{"--trous", "douze", "5", "1"}, "nombre de trous attendu, de 1 à 20 000 : douze"},
        {{"--trous", "12", "100", "5", "1"}, "il faut deux valeurs avec --trous : DLED EP"},
        {{"--trous", "12", "5"}, "il faut deux valeurs avec --trous : DLED EP"},
        {{"--marge", "2", "100", "5", "1"},
         "--marge, --ouverture et --fixations ne vont qu'avec --forme optimise"},
        {{"--trous", "12", "--forme", "optimise", "5", "1"},
         "--trous cherche la plaque : pas de --forme optimise avec lui"},
        {{"--trous", "12", "--anneaux", "a.txt", "5", "1"},
         "--trous n'a ni tableau des anneaux (--anneaux) ni rapport (--rapport)"},
        {{"--trous", "12", "--ouverture", "10", "5", "1"},
         "--trous cherche une plaque pleine : ni --ouverture ni --fixations avec lui"},
        {{"--trous", "12", "--fixations", "4:2:20", "5", "1"},
         "--trous cherche une plaque pleine : ni --ouverture ni --fixations avec lui"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(cercles::testing::parsedOptions(c.arguments, problem)) << c.problem;
        EXPECT_EQ(problem, c.problem);
    }
}

class SmallestPlateCli : public cercles::testing::ScratchFolderTest {
protected:
    SmallestPlateCli() : ScratchFolderTest("cercles-smallest-") {}

    std::string file(const char* name) const { return path(name); }
    std::string read(const char* name) const { return cercles::testing::readFile(folder / name); }
};

// The table on standard output ends with the plate; the CSV of the same run holds the holes
// to ten decimals, and they fit the printed diameter less the margin.
TEST_F(SmallestPlateCli, PrintsThePlateAndExportsHolesThatFitIt)
{
    // Both runs share these arguments, and the second must end with the very line the first
    // printed, so the search has to reach the same plate twice from the same input.
    const std::vector<std::string> search = {"--trous", "19", "--marge", "1,5", "--evaluations",
                                             "1000000", "--separateur", ","};
    std::vector<std::string> printing = search;
    printing.insert(printing.end(), {"5", "1"});
    const CliResult table = runCli(printing);
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const std::vector<std::string> lines = splitLines(table.out);
    // One header, 19 rows, a blank line and the closing line make 22, which puts the blank line at
    // index 20.
    ASSERT_EQ(lines.size(), 1 + 19 + 1 + 1u) << table.out;
    EXPECT_EQ(lines[0], "N        X            Y");
    EXPECT_EQ(lines[20], "");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines.back(), m, std::regex(R"(19 trous, plaque Ø (\d+),(\d{6}))")))
        << lines.back();
    // The diameter is printed with a decimal comma while stod expects a point in the C locale, so
    // the number is rebuilt from its two groups. It should come to about 31.18222.
    const double D = std::stod(m[1].str() + "." + m[2].str());
    // 19 circles of pitch 6: their proven best packing needs 1 + √2 + √6 pitches, less the
    // gap, plus the margin twice.
    EXPECT_NEAR(D, 6 * (1 + std::sqrt(2.0) + std::sqrt(6.0)) - 1 + 3, 1e-4);

    std::vector<std::string> exporting = search;
    exporting.insert(exporting.end(), {"--csv", file("p.csv"), "--dxf", file("p.dxf"), "5", "1"});
    const CliResult files = runCli(exporting);
    ASSERT_EQ(files.exitCode, 0) << files.err;
    // The files instead of the table, and the closing line all the same.
    EXPECT_EQ(files.out, lines.back() + "\n");
    const std::vector<std::string> records = splitLines(read("p.csv"), "\r\n");
    ASSERT_EQ(records.size(), 20u);
    std::vector<Hole> holes;
    // Record 0 is the header, so the holes start at 1.
    for (std::size_t i = 1; i < records.size(); ++i) {
        ASSERT_TRUE(std::regex_match(records[i], m, std::regex(R"(\d+,0,(-?\d+\.\d+),(-?\d+\.\d+),5\.0)")))
            << records[i];
        holes.push_back({std::stod(m[1]), std::stod(m[2])});
    }
    // Taking 3 off removes the margin of 1.5 on both sides and leaves about 28.182 for the holes.
    // With 0.002 less they must no longer fit, which shows that the printed diameter is tight.
    EXPECT_TRUE(cercles::testing::holesFit(D - 3, 5, 1, holes));
    EXPECT_FALSE(cercles::testing::holesFit(D - 3 - 2e-3, 5, 1, holes)); // and hardly less
    // The DXF: the plate and every hole.
    const std::string dxf = read("p.dxf");
    std::size_t circles = 0;
    for (std::size_t at = dxf.find("CIRCLE\r\n"); at != std::string::npos; at = dxf.find("CIRCLE\r\n", at + 1))
        ++circles;
    EXPECT_EQ(circles, holes.size() + 1);
}

TEST_F(SmallestPlateCli, ReportsLengthsThatDoNotRead)
{
    const CliResult bad = runCli({"--trous", "5", "--evaluations", "1000", "--separateur", ",", "abc", "1"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err, "");
    // Here -1 is consumed as the value of --marge, so the complaint is about its sign and not
    // about an unknown option.
    const CliResult margin =
        runCli({"--trous", "5", "--marge", "-1", "--evaluations", "1000", "--", "5", "1"});
    EXPECT_EQ(margin.exitCode, 1);
    EXPECT_EQ(margin.err, "La marge ne peut pas être négative.\n");
}

} // namespace
