/*
 * Tests the drilling program export, first as parsed options and then as files from real runs. The
 * GcodeRun tests have the tool write a program and, in most successful cases, a CSV export of the
 * same plate; replayProgram then turns the program back into holes, tool numbers, tool changes and
 * faults. Comparing the replay with the CSV checks one export against the other, so no hole count
 * is written into the tests.
 */
#include "parsedoptions.h"
#include "support/clirunner.h"
#include "support/gcodereplay.h"
#include "support/scratchfolder.h"

#include "cli/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace cercles;

namespace {

TEST(GcodeOptions, ParseTheFileAndTheParameters)
{
    std::string problem;
    const auto options = cercles::testing::parsedOptions(
        {"--gcode", "p.nc",     "--profondeur", "2.5",       "--securite=10", "--degagement",
         "5e-1",    "--avance", "80",           "--broche",  "12000",         "--debourrage",
         "1",       "--cycle",  "g81",          "--origine", "coin",          "200",
         "12",      "1"},
        problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->drillProgram.path, "p.nc");
    // parameters() takes the unit because values missing from the command line are filled with
    // that unit's defaults; here all eight are given, so nothing comes from the defaults.
    const drill::DrillParameters p = options->drillProgram.parameters(LengthUnit::Millimetre);
    // "5e-1" arrives as 0.5, so exponents are accepted as well as plain decimals.
    EXPECT_EQ(p, (drill::DrillParameters{2.5, 10, 0.5, 80, 12000, 1, drill::DrillCycle::Canned,
                                         drill::ProgramOrigin::Corner}));
    // The program is expected last in the list of output files.
    EXPECT_EQ(options->outputFiles.back().path, "p.nc");

    // The numbers are read as the lengths are, with the run's decimal separator.
    const auto comma = cercles::testing::parsedOptions(
        {"--gcode", "p.nc", "--profondeur", "2,5", "--separateur", ",", "200", "12", "1"},
        problem);
    ASSERT_TRUE(comma) << problem;
    EXPECT_EQ(comma->drillProgram.depth, 2.5);
    // The same "2,5" without --separateur is refused, so a comma is not quietly accepted or cut to
    // 2.
    EXPECT_FALSE(cercles::testing::parsedOptions(
        {"--gcode", "p.nc", "--profondeur", "2,5", "200", "12", "1"}, problem));
    EXPECT_EQ(problem, "nombre attendu pour --profondeur : 2,5");

    // What is not given takes the defaults of the exports' unit.
    const auto inches =
        cercles::testing::parsedOptions({"--gcode", "p.nc", "--unite", "in", "8", "0.5", "0.1"}, problem);
    ASSERT_TRUE(inches) << problem;
    EXPECT_EQ(inches->drillProgram.parameters(LengthUnit::Inch),
              drill::defaultDrillParameters(LengthUnit::Inch));
}

TEST(GcodeOptions, RefuseWhatDoesNotFit)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // The first two cases give drilling options without --gcode. "--securite 0.5" is refused
    // although no clearance is given, so the check runs after the defaults are filled in. "-1"
    // after --broche is read as its value and fails on range, not as an unknown option. In the
    // last case --csv is named before --gcode although it was typed after it.
    const Case cases[] = {
        {{"--profondeur", "2", "200", "12", "1"},
         "les options du programme de perçage demandent --gcode FICHIER"},
        {{"--cycle", "g81", "200", "12", "1"},
         "les options du programme de perçage demandent --gcode FICHIER"},
        {{"--gcode", "p.nc", "--cycle", "g83", "200", "12", "1"},
         "cycle inconnu : g83 (explicite ou g81)"},
        {{"--gcode", "p.nc", "--origine", "bas", "200", "12", "1"},
         "origine inconnue : bas (centre ou coin)"},
        {{"--gcode", "p.nc", "--avance", "vite", "200", "12", "1"},
         "nombre attendu pour --avance : vite"},
        {{"--gcode", "p.nc", "--profondeur", "0", "200", "12", "1"},
         "La profondeur de perçage doit être supérieure à zéro"},
        {{"--gcode", "p.nc", "--securite", "0.5", "200", "12", "1"},
         "La hauteur de sécurité ne doit pas être inférieure à la hauteur de dégagement"},
        {{"--gcode", "p.nc", "--broche", "-1", "200", "12", "1"},
         "La vitesse de broche doit être supérieure à zéro"},
        {{"--gcode=", "200", "12", "1"}, "l'option --gcode attend un nom de fichier"},
        {{"--gcode", "p.nc", "--csv", "p.nc", "200", "12", "1"},
         "les options --csv et --gcode désignent le même fichier : p.nc"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(cercles::testing::parsedOptions(c.arguments, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

// Both helpers take a name inside the scratch folder: file() makes the path handed to the tool,
// read() returns what was written there.
class GcodeRun : public cercles::testing::ScratchFolderTest {
protected:
    GcodeRun() : ScratchFolderTest("cercles-gcode-") {}

    std::string file(const char* name) const { return (folder / name).string(); }
    std::string read(const char* name) const { return cercles::testing::readFile(folder / name); }
};

// The number of lines of a CSV export after its header: one per hole.
std::size_t csvHoles(const std::string& csv)
{
    std::size_t lines = 0;
    for (const char c : csv)
        lines += c == '\n';
    // Needs the header line and a newline after the last hole. For a missing or empty file the
    // subtraction wraps to the largest value, which matches no real hole count.
    return lines - 1;
}

TEST_F(GcodeRun, DrillsEveryHoleOfTheThreeArrangements)
{
    // Between them the forms cover both cycles, both origins and a pecking depth.
    const std::vector<std::vector<std::string>> forms = {
        {"--forme", "concentrique"},
        {"--forme", "nid", "--cycle", "g81", "--origine", "coin"},
        {"--forme", "optimise", "--evaluations", "2000", "--debourrage", "1"},
    };
    for (const auto& form : forms) {
        std::vector<std::string> arguments = form;
        // The two empty strings are places for the file paths, filled in just below. With a form
        // of 2 arguments they are at 3 and 5, one past --gcode and one past --csv.
        for (const char* a : {"--gcode", "", "--csv", "", "150", "9", "2"})
            arguments.emplace_back(a);
        arguments[form.size() + 1] = file("p.nc");
        arguments[form.size() + 3] = file("p.csv");
        const cercles::testing::CliResult result = cercles::testing::runCli(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const cercles::testing::Replay replay = cercles::testing::replayProgram(read("p.nc"));
        // Compared with an empty list rather than tested with empty(), so that a failure prints
        // the faults.
        EXPECT_EQ(replay.faults, std::vector<std::string>{}) << form[1];
        EXPECT_EQ(replay.holes.size(), csvHoles(read("p.csv"))) << form[1];
        // A program cut short after its last hole would pass the count, so its end is checked
        // separately.
        EXPECT_TRUE(replay.ended);
    }
}

// A searched plate's fixing holes come last, after the tool change, where the plate has them.
TEST_F(GcodeRun, DrillsTheFixingHolesAfterAToolChange)
{
    const cercles::testing::CliResult result = cercles::testing::runCli(
        {"--forme", "optimise", "--evaluations", "500", "--fixations", "4:5:130:45", "--gcode",
         file("p.nc"), "--csv", file("p.csv"), "150", "9", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const cercles::testing::Replay replay = cercles::testing::replayProgram(read("p.nc"));
    EXPECT_EQ(replay.faults, std::vector<std::string>{});
    EXPECT_EQ(replay.toolChanges, 1);
    ASSERT_EQ(replay.holes.size(), csvHoles(read("p.csv")));
    // At least 5 holes are needed: the loop takes the last 4 and the check after it reads the one
    // before them.
    ASSERT_GT(replay.holes.size(), 4u);
    std::vector<std::pair<double, double>> fixings;
    for (std::size_t i = replay.holes.size() - 4; i < replay.holes.size(); ++i) {
        EXPECT_EQ(replay.holes[i].tool, 1);
        fixings.emplace_back(replay.holes[i].x, replay.holes[i].y);
    }
    // The hole just before the fixings still uses the first tool, so the change falls exactly
    // between the two groups.
    EXPECT_EQ(replay.holes[replay.holes.size() - 5].tool, 0);
    // On the bolt circle of 130, at 45°, 135°, 225° and 315°.
    for (const int degrees : {45, 135, 225, 315}) {
        // The circle is given by its diameter, so the radius is 65: at 45° both X and Y are 65 *
        // 0.70711 = 45.962.
        const double a = degrees * std::numbers::pi / 180;
        const double x = 65 * std::cos(a), y = 65 * std::sin(a);
        // The four fixings may be drilled in any order, so each expected point is looked for among
        // them; the tolerance absorbs the rounding of coordinates written as text.
        EXPECT_TRUE(std::any_of(fixings.begin(), fixings.end(), [&](const auto& f) {
            return std::abs(f.first - x) < 1e-4 && std::abs(f.second - y) < 1e-4;
        })) << degrees;
    }
}

TEST_F(GcodeRun, AProgramThatCannotBeCreatedIsReported)
{
    const std::vector<std::vector<std::string>> forms = {
        {"--forme", "concentrique"}, {"--forme", "optimise", "--evaluations", "500"}};
    // Taken by value because the loop appends to it. The computed and the searched arrangement are
    // both tried, so both have to report the failure.
    for (std::vector<std::string> arguments : forms) {
        for (const std::string& a : {std::string("--gcode"), file("absent/p.nc"),
                                     std::string("100"), std::string("9"), std::string("2")})
            arguments.push_back(a);
        const cercles::testing::CliResult result = cercles::testing::runCli(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments[1];
        EXPECT_NE(result.err.find("Impossible de créer le fichier"), std::string::npos)
            << result.err;
    }
}

TEST_F(GcodeRun, AFailedRunWritesNoProgramAndSaysWhy)
{
    std::ofstream(folder / "p.nc") << "older";
    // The pitch of 5 + -5 = 0 stops the calculation, and the old program must survive because a
    // partial one could be taken for complete.
    const cercles::testing::CliResult result =
        cercles::testing::runCli({"--gcode", file("p.nc"), "--", "200", "5", "-5"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(read("p.nc"), "older");
    EXPECT_NE(result.err.find("Rien n'est exporté"), std::string::npos) << result.err;
}

} // namespace
