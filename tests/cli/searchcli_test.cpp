/*
 * Exercises the layout search of the command-line tool, from its options to its printed table,
 * progress line and exported files. Parsing is checked through parsedOptions in the test's own
 * process; whole runs start the tool with runCli, or with terminalErrors when standard error has
 * to be a terminal. searchArguments puts a fixed seed and evaluation count in front of the
 * lengths, which lets two runs be compared, and makes the comma the decimal separator. Holes are
 * then read back from the table or the CSV and checked against the plate.
 */
#include "support/clirunner.h"
#include "support/holesfit.h"
#include "support/scratchfolder.h"

#include "cli/options.h"
#include "parsedoptions.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace cercles;
using cercles::testing::CliResult;
using cercles::testing::runCli;
using cercles::testing::splitLines;

namespace {

// A budget counted in evaluations, so that every run gives the same layout.
const std::vector<std::string> kSearch = {"--forme", "optimise", "--evaluations", "3000",
                                          "--graine", "7", "--separateur", ","};

// An option already in kSearch must not come again in the added arguments: the parser refuses an
// option given twice.
std::vector<std::string> searchArguments(std::vector<std::string> more)
{
    std::vector<std::string> arguments = kSearch;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// A hole's centre, measured from the centre of the plate with y upwards.
struct Hole {
    double x, y;
};

TEST(SearchOptions, ParseTheBudget)
{
    std::string problem;
    const auto options = cercles::testing::parsedOptions(
        {"--forme", "optimise", "--duree", "0.5", "--graine=42", "--evaluations", "900", "200",
         "12", "1"},
        problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_TRUE(options->search.enabled);
    EXPECT_EQ(options->search.seconds, 0.5);
    EXPECT_EQ(options->search.seed, 42u);
    EXPECT_EQ(options->search.evaluations, 900u);

    const auto defaults = cercles::testing::parsedOptions({"--forme", "optimise", "200", "12", "1"}, problem);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->search.seconds, 3);
    EXPECT_FALSE(defaults->search.evaluations);
    // Numbers read as the lengths are: the run's separator, an exponent.
    const auto french = cercles::testing::parsedOptions(
        {"--forme", "optimise", "--duree", "3,5", "--separateur", ",", "--evaluations", "1e3",
         "--graine", "4,2e1", "200", "12", "1"},
        problem);
    ASSERT_TRUE(french) << problem;
    // "3,5" stands before --separateur on the command line, so the separator has to be found
    // before any number is read.
    EXPECT_EQ(french->search.seconds, 3.5);
    EXPECT_EQ(french->search.evaluations, 1000u);
    // An exponent is fine as long as the value is whole: 4,2e1 is 42.
    EXPECT_EQ(french->search.seed, 42u);
    const auto exponent = cercles::testing::parsedOptions(
        {"--forme", "optimise", "--duree", "1e2", "--graine", "18446744073709551615", "200",
         "12", "1"},
        problem);
    ASSERT_TRUE(exponent) << problem;
    EXPECT_EQ(exponent->search.seconds, 100);
    // This is 2^64 - 1, the largest seed. A double would round it to 2^64, so the value must not
    // pass through one.
    EXPECT_EQ(exponent->search.seed, 18446744073709551615u);
}

TEST(SearchOptions, RefuseWhatDoesNotFit)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // Several values sit just outside the limits: 3601 seconds, 1000000001 evaluations, and
    // 18446744073709551616, which is one more than the largest seed. 1e10 is a whole number, so it
    // gets the range message where "x" gets the whole-number one. "3,5" fails because
    // parsedOptions supplies "." and no --separateur is given. The last three cases are valid
    // options in combinations that are not allowed.
    const Case cases[] = {
        {{"--forme", "optimise", "--duree", "0", "200", "12", "1"},
         "durée attendue en secondes, plus de 0 et au plus 3600 : 0"},
        {{"--forme", "optimise", "--duree", "-1", "200", "12", "1"},
         "durée attendue en secondes, plus de 0 et au plus 3600 : -1"},
        {{"--forme", "optimise", "--duree", "2s", "200", "12", "1"},
         "durée attendue en secondes, plus de 0 et au plus 3600 : 2s"},
        {{"--forme", "optimise", "--duree", "3601", "200", "12", "1"},
         "durée attendue en secondes, plus de 0 et au plus 3600 : 3601"},
        {{"--forme", "optimise", "--graine", "x", "200", "12", "1"},
         "nombre entier attendu pour --graine : x"},
        {{"--forme", "optimise", "--evaluations", "0", "200", "12", "1"},
         "nombre d'évaluations attendu, de 1 à 1 000 000 000 : 0"},
        {{"--forme", "optimise", "--evaluations", "1000000001", "200", "12", "1"},
         "nombre d'évaluations attendu, de 1 à 1 000 000 000 : 1000000001"},
        {{"--forme", "optimise", "--evaluations", "x", "200", "12", "1"},
         "nombre entier attendu pour --evaluations : x"},
        {{"--forme", "optimise", "--duree", "3,5", "200", "12", "1"},
         "durée attendue en secondes, plus de 0 et au plus 3600 : 3,5"},
        {{"--forme", "optimise", "--duree", "1e4", "200", "12", "1"},
         "durée attendue en secondes, plus de 0 et au plus 3600 : 1e4"},
        {{"--forme", "optimise", "--graine", "1.5", "200", "12", "1"},
         "nombre entier attendu pour --graine : 1.5"},
        {{"--forme", "optimise", "--graine", "-1", "200", "12", "1"},
         "nombre entier attendu pour --graine : -1"},
        {{"--forme", "optimise", "--graine", "18446744073709551616", "200", "12", "1"},
         "nombre entier attendu pour --graine : 18446744073709551616"},
        {{"--forme", "optimise", "--evaluations", "1e10", "200", "12", "1"},
         "nombre d'évaluations attendu, de 1 à 1 000 000 000 : 1e10"},
        {{"--duree", "2", "200", "12", "1"},
         "--duree, --graine et --evaluations ne vont qu'avec --forme optimise"},
        {{"--forme", "optimise", "--anneaux", "a.txt", "200", "12", "1"},
         "la forme optimise n'a pas de tableau des anneaux (--anneaux)"},
        {{"--forme", "optimise", "--rapport", "r.pdf", "200", "12", "1"},
         "la forme optimise n'a pas de rapport (--rapport)"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(cercles::testing::parsedOptions(c.arguments, problem));
        EXPECT_EQ(problem, c.problem);
    }
    const CliResult r = runCli({"--forme", "optimise", "--duree", "0", "200", "12", "1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Usage : cercles-cli"), std::string::npos) << r.err;
}

TEST(SearchCli, PrintsTheCoordinateTableAndTheCountTheSameEachTime)
{
    const CliResult first = runCli(searchArguments({"200", "12", "1"}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, ""); // no terminal, no progress line
    const std::vector<std::string> lines = splitLines(first.out);
    // Guards the subtraction below: with fewer than three lines the unsigned count would wrap
    // around.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "N        X            Y");
    // Three lines are not holes: the header, the blank line and the total. 202 lines would mean
    // 199 holes.
    const std::size_t count = lines.size() - 3;
    EXPECT_GE(count, 199u); // never below the lattice's 199
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), std::to_string(count) + " trous");

    // Whole and decimal parts are captured apart, since the table is printed with the comma chosen
    // in kSearch.
    const std::regex line(R"((\d+)     (-?\d+),(\d\d)      (-?\d+),(\d\d))");
    // A 12 hole in a 200 plate has its centre at most 100 - 6 = 94 from the middle; the check
    // below adds 0.01 for the rounding to two decimals.
    std::vector<Hole> holes;
    for (std::size_t i = 1; i <= count; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
        EXPECT_EQ(m[1], std::to_string(i));
        // Joined as text with a point for std::stod; adding the parts as numbers would lose the
        // sign of "-0,50".
        holes.push_back({std::stod(m[2].str() + "." + m[3].str()),
                         std::stod(m[4].str() + "." + m[5].str())});
    }
    // Two decimals are not enough to check the layout, but they place every hole on the plate.
    for (const Hole& hole : holes)
        EXPECT_LE(std::hypot(hole.x, hole.y), 94.0 + 0.01);

    const CliResult again = runCli(searchArguments({"200", "12", "1"}));
    EXPECT_EQ(again.out, first.out);
}

// Standard error on a terminal, standard output to nowhere: what the terminal shows.
std::string terminalErrors(std::vector<std::string> arguments)
{
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return "(no terminal)";
    arguments.insert(arguments.begin(), CERCLES_CLI_PATH);
    // These pointers lead into the strings of the argument list, which must neither change nor go
    // away before the spawn.
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child performs these actions in the order they are added: output to /dev/null, errors to
    // the terminal, then its copy of the master end closed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = 0;
    // Returns an error number rather than setting errno; when it is not 0, the reading and the
    // wait are skipped and an empty string comes back.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    std::string shown;
    char buffer[256];
    // With the parent's slave end closed, reading stops once the child has closed its own. Linux
    // then gives -1 instead of 0, and the test for more than 0 ends the loop on both.
    for (ssize_t n; spawned == 0 && (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(n));
    ::close(master);
    int status = 0;
    // Waiting comes after the reading, since a child blocked on a full terminal buffer would never
    // exit.
    if (spawned == 0)
        ::waitpid(pid, &status, 0);
    return shown;
}

TEST(SearchCli, ShowsItsProgressOnATerminal)
{
    // Below, rfind with position 0 can only match at the very start, so nothing may be shown
    // before the progress line.
    const std::string shown = terminalErrors(searchArguments({"200", "12", "1"}));
    // Redrawn in place, and the line ended once the search is over.
    EXPECT_EQ(shown.rfind("\rRecherche : ", 0), 0u) << shown;
    EXPECT_NE(shown.find("Recherche : 100 % \u00b7 "), std::string::npos) << shown;
    // Then what the search is measured against.
    EXPECT_NE(shown.find("\r\nConcentrique 173 \u00b7 Nid d'abeilles 195 \u00b7 Grille "
                         "r\u00e9guli\u00e8re 199 \u00b7 Trouv\u00e9 "),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.substr(shown.size() - 2), "\r\n"); // the terminal's line end
}

TEST(SearchCli, ReportsErrorsAsTheArrangementsDo)
{
    struct Case {
        std::vector<std::string> lengths;
        int exitCode;
        const char* out;
        const char* err;
    };
    // 1e400 is beyond a double, whose largest value is about 1.8e308; 12 and -12 add up to 0,
    // which is not strictly positive. In the last case a 10 hole cannot go in a 5 plate, and the
    // empty table still has its header and total.
    const Case cases[] = {
        {{"2x", "12", "1"}, 1, "", "'2x' n'est pas une valeur en virgule flottante correcte.\n"},
        {{"200", "12", "1e400"}, 1, "", "Débordement en virgule flottante.\n"},
        {{"200", "12", "-12"}, 1, "",
         "Le diamètre des trous plus l'écart doit être strictement positif.\n"},
        // No hole fits: no error.
        {{"5", "10", "0"}, 0, "N        X            Y\n\n0 trou\n", ""},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(searchArguments(c.lengths));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.lengths[0];
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(SearchCli, SaysWhenThePlateIsTooLargeForTheSearch)
{
    // Holes of 0,3 with a gap of 1 are 1.3 apart, which puts some twenty thousand on the plate.
    // The tool falls back on a lattice and says so on standard error, but the run still succeeds.
    const CliResult r = runCli(searchArguments({"200", "0,3", "1"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "Plaque trop grande pour la recherche : le résultat est la meilleure grille "
                     "régulière triangulaire.\n");
    EXPECT_NE(r.out.find(" trous\n"), std::string::npos);
}

// The tool's files in a folder of its own.
class SearchCliFiles : public cercles::testing::ScratchFolderTest {
protected:
    SearchCliFiles() : ScratchFolderTest("cercles-search-") {}

    // runCli is given no folder, so outputs are named by the path from here rather than by bare
    // names.
    std::string file(const char* name) const { return path(name); }
    std::string read(const char* name) const { return cercles::testing::readFile(folder / name); }
};

TEST_F(SearchCliFiles, ExportsTheLayoutItPrints)
{
    // The same lengths and search run twice, first printing and then exporting, so the files can
    // be compared with the table.
    const CliResult table = runCli(searchArguments({"48", "5", "1"}));
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const CliResult files =
        runCli(searchArguments({"--csv", file("p.csv"), "--dxf", file("p.dxf"), "--svg",
                                file("p.svg"), "--coordonnees", file("p.txt"), "--image",
                                file("p.png"), "--trace", file("p.trace"), "48", "5", "1"}));
    ASSERT_EQ(files.exitCode, 0) << files.err;
    EXPECT_EQ(files.out, ""); // the files instead of the table

    // The coordinate file is the printed table, as the tables are saved.
    std::vector<std::string> printed = splitLines(table.out);
    // Kept before the cut below removes it together with the blank line, leaving the header and
    // one line a hole.
    const std::string countLine = printed.back();
    printed.resize(printed.size() - 2);
    EXPECT_EQ(splitLines(read("p.txt"), "\r\n"), printed);

    // The CSV holds the same holes, to ten decimals, and they fit as written.
    const std::vector<std::string> records = splitLines(read("p.csv"), "\r\n");
    ASSERT_EQ(records.size(), printed.size());
    EXPECT_EQ(records[0], "N,Groupe,X (mm),Y (mm),Diam. (mm)");
    std::vector<Hole> holes;
    for (std::size_t i = 1; i < records.size(); ++i) {
        // The CSV has decimal points even though the run's separator is the comma, which here
        // divides the fields. The 0 is the group and 5.0 the diameter.
        const std::regex record(R"((\d+),0,(-?\d+\.\d+),(-?\d+\.\d+),5\.0)");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(records[i], m, record)) << records[i];
        EXPECT_EQ(m[1], std::to_string(i));
        holes.push_back({std::stod(m[2]), std::stod(m[3])});
    }
    // The lengths are passed with no allowance for rounding, unlike the check on a two-decimal
    // table further down.
    EXPECT_TRUE(cercles::testing::holesFit(48, 5, 1, holes));
    EXPECT_GE(holes.size(), 49u); // the lattice on this plate
    EXPECT_EQ(countLine, std::to_string(holes.size()) + " trous");

    const std::string dxf = read("p.dxf");
    std::size_t circles = 0;
    for (std::size_t at = dxf.find("CIRCLE\r\n"); at != std::string::npos;
         at = dxf.find("CIRCLE\r\n", at + 1))
        ++circles;
    EXPECT_EQ(circles, holes.size() + 1); // and the plate
    EXPECT_NE(read("p.svg").find("width=\"48.0mm\""), std::string::npos);

    // The picture: the plate outline at D pixels from the centre, the first hole's cross.
    const QImage image(QString::fromStdString(file("p.png")), "PNG");
    ASSERT_EQ(image.size(), QSize(500, 500));
    // The plate's radius of 24 is 48 pixels at two pixels a unit.
    EXPECT_EQ(image.pixel(250 - 48, 250), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    // Pixel rows run downwards, so y is subtracted. A centre at (10, 5) would be drawn at pixel
    // (270, 240).
    const int cx = static_cast<int>(std::lround(250 + 2 * holes[0].x));
    const int cy = static_cast<int>(std::lround(250 - 2 * holes[0].y));
    EXPECT_EQ(image.pixel(cx - 3, cy), qRgb(0, 0, 0)) << cx << "," << cy;

    // The drawing calls: the plate, then each hole's disc and cross.
    const std::vector<std::string> trace = splitLines(read("p.trace"));
    // Three lines for the plate, then seven for each hole, so 49 holes give 3 + 343 = 346.
    ASSERT_EQ(trace.size(), 3 + 7 * holes.size());
    EXPECT_EQ(trace[0], "repaint");
    EXPECT_EQ(trace[1], "brush 00FFFFFF");
    EXPECT_EQ(trace[2], "ellipse 202 202 298 298");
    EXPECT_EQ(trace[3], "brush 000000FF");
}

TEST_F(SearchCliFiles, ExportsNothingAfterAnErrorButThePicture)
{
    const CliResult r = runCli(searchArguments(
        {"--csv", file("p.csv"), "--image", file("p.png"), "200", "abc", "1"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "'abc' n'est pas une valeur en virgule flottante correcte.\n"
                     "Rien n'est exporté : le dernier calcul s'est arrêté sur l'erreur « 'abc' "
                     "n'est pas une valeur en virgule flottante correcte ».\n");
    EXPECT_FALSE(fs::exists(folder / "p.csv"));
    const QImage image(QString::fromStdString(file("p.png")), "PNG");
    ASSERT_EQ(image.size(), QSize(500, 500));
    // On a drawn plate of 200 this pixel, at 250 - 200 = 50, would be on the black outline.
    EXPECT_EQ(image.pixel(50, 250), qRgb(255, 255, 255)); // white: nothing was drawn
}

} // namespace

namespace {

// A plate too large to be drawn at the canvas's two pixels a unit still has its layout: the
// exports are written; only a picture asked for fails, and says why.
TEST_F(SearchCliFiles, ExportsAPlateTooLargeToDraw)
{
    // At two pixels a unit the radius of 5e18 becomes 1e19 pixels, past the 9.2e18 or so that a
    // signed 64-bit integer can hold.
    const CliResult r = runCli(searchArguments(
        {"--csv", file("p.csv"), "--dxf", file("p.dxf"), "1e19", "1e18", "0"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> records = splitLines(read("p.csv"), "\r\n");
    EXPECT_GE(records.size(), 1u + 77); // the header, then at least the lattice's holes
    EXPECT_NE(read("p.dxf").find("CIRCLE"), std::string::npos);

    const CliResult pictured = runCli(searchArguments(
        {"--csv", file("q.csv"), "--image", file("q.png"), "1e19", "1e18", "0"}));
    EXPECT_EQ(pictured.exitCode, 1);
    EXPECT_EQ(pictured.err, "Opération en virgule flottante incorrecte.\n");
    // The CSV is complete, as long as the first run's, although the picture failed.
    EXPECT_EQ(splitLines(read("q.csv"), "\r\n").size(), records.size());
}

} // namespace

namespace {

// The plate's features: usage errors before any search, exit 2 with the reason and the usage.
TEST(SearchCliFeatures, RefusesWhatThePlateCannotHave)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // Fixings read n:DF:DP, with an angle as an optional fourth field. On the 200 plate 4:10:195
    // reaches 97.5 + 5 = 102.5 from the centre, past the rim at 100. With 4:10:65 the holes come
    // in to 32.5 - 5 = 27.5, inside the opening's radius of 30. With 8:20:40 neighbouring centres
    // are 40 sin(22.5°) = 15.3 apart, less than the diameter of 20. An opening as wide as the
    // plate is refused too.
    const Case cases[] = {
        {{"--marge", "-1", "200", "12", "1"}, "La marge doit être positive ou nulle"},
        {{"--ouverture", "-3", "200", "12", "1"},
         "Le diamètre de l'ouverture centrale doit être positif ou nul"},
        {{"--ouverture", "200", "200", "12", "1"},
         "L'ouverture centrale doit être plus petite que la plaque"},
        {{"--fixations", "0:5:180", "200", "12", "1"},
         "Le nombre de fixations doit aller de 1 à 360"},
        {{"--fixations", "361:1:180", "200", "12", "1"},
         "Le nombre de fixations doit aller de 1 à 360"},
        {{"--fixations", "4,5:5:180", "200", "12", "1"},
         "Le nombre de fixations doit aller de 1 à 360"},
        {{"--fixations", "4:5", "200", "12", "1"},
         "Fixations attendues sous la forme n:DF:DP ou n:DF:DP:A : 4:5"},
        {{"--fixations", "4:-5:180", "200", "12", "1"},
         "Le diamètre des fixations doit être positif ou nul"},
        {{"--fixations", "4:5:-180", "200", "12", "1"},
         "Le diamètre du cercle des fixations doit être positif ou nul"},
        {{"--fixations", "4:10:195", "200", "12", "1"},
         "Les trous de fixation débordent de la plaque"},
        {{"--ouverture", "60", "--fixations", "4:10:65", "200", "12", "1"},
         "Les trous de fixation empiètent sur l'ouverture centrale"},
        {{"--fixations", "8:20:40", "200", "12", "1"}, "Les trous de fixation se chevauchent"},
        {{"--fixations", "4:5:18x", "200", "12", "1"},
         "'18x' n'est pas une valeur en virgule flottante correcte"},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(searchArguments(c.arguments));
        EXPECT_EQ(r.exitCode, 2) << c.problem;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("cercles-cli : ") + c.problem);
        EXPECT_NE(r.err.find("Usage : cercles-cli"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST(SearchCliFeatures, GoOnlyWithTheSearchAndNotWithAColonSeparator)
{
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } cases[] = {
        {{"--marge", "2", "200", "12", "1"},
         "--marge, --ouverture et --fixations ne vont qu'avec --forme optimise"},
        {{"--forme", "nid", "--ouverture", "20", "200", "12", "1"},
         "--marge, --ouverture et --fixations ne vont qu'avec --forme optimise"},
        {{"--forme", "concentrique", "--fixations", "4:5:180", "200", "12", "1"},
         "--marge, --ouverture et --fixations ne vont qu'avec --forme optimise"},
        {{"--forme", "optimise", "--separateur", ":", "--fixations", "4:5:180", "200", "12",
          "1"},
         "--separateur : ne va pas avec --fixations, dont « : » sépare les champs"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(cercles::testing::parsedOptions(c.arguments, problem));
        EXPECT_EQ(problem, c.problem);
    }
    std::string problem;
    // The colon itself is allowed as a separator: it clashes only with the fields of --fixations.
    EXPECT_TRUE(cercles::testing::parsedOptions({"--forme", "optimise", "--separateur", ":", "--marge", "2",
                                   "200", "12", "1"},
                                  problem))
        << problem;
}

// The numbers take the run's decimal separator; the holes printed keep off the fixings.
TEST(SearchCliFeatures, LaysOutAroundTheFixingHoles)
{
    const CliResult r = runCli(searchArguments(
        {"--marge", "1,5", "--ouverture", "40", "--fixations", "4:5:170:45", "200", "12", "1"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Hole> holes;
    for (const std::string& line : splitLines(r.out)) {
        std::smatch m;
        // The header, the blank line and the total do not match and are passed over.
        static const std::regex row(R"(\d+ +(-?\d+,\d+) +(-?\d+,\d+))");
        if (!std::regex_match(line, m, row))
            continue;
        auto number = [](std::string text) {
            std::replace(text.begin(), text.end(), ',', '.');
            return std::stod(text);
        };
        holes.push_back({number(m[1]), number(m[2])});
    }
    ASSERT_GT(holes.size(), 100u);
    // The table has two decimals: the check allows for their rounding (a hundredth less of
    // the margin and of the gap).
    cercles::testing::PlateFeaturesToCheck features{1.49, 40, {}, 5};
    // The positions asked for by 4:5:170:45: a circle of radius 85, starting at 45 degrees and
    // every 90 from there.
    for (int k = 0; k < 4; ++k) {
        const double angle = (45 + 90 * k) * M_PI / 180;
        features.fixings.emplace_back(85 * std::cos(angle), 85 * std::sin(angle));
    }
    // Rounding moves a coordinate by at most 0.005, so a centre by about 0.007 and two centres
    // towards each other by about 0.014; a gap of 0.98 instead of 1 leaves 0.02 for that.
    EXPECT_TRUE(cercles::testing::holesFit(200, 12, 0.98, features, holes));
}

} // namespace

namespace {

std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Every export of a searched plate shows the whole plate: the opening and the fixing holes.
TEST_F(SearchCliFiles, ExportsTheOpeningAndTheFixingHoles)
{
    const CliResult r = runCli(searchArguments(
        {"--ouverture", "40", "--fixations", "4:6:170:45", "--dxf", file("p.dxf"), "--svg",
         file("p.svg"), "--csv", file("p.csv"), "--image", file("p.png"), "200", "12", "1"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::vector<std::string> records = splitLines(read("p.csv"), "\r\n");
    ASSERT_GT(records.size(), 5u);
    // The records are the header, the holes and, last, the four fixings, so 200 records would mean
    // 195 holes. With the header at 0, this is also the index of the last hole.
    const std::size_t leds = records.size() - 1 - 4;
    // Fixings at 45 degrees on a radius of 85 have both coordinates at 85 / sqrt(2), about 60.1.
    const double c = 85 / std::sqrt(2.0);
    for (int k = 0; k < 4; ++k) {
        std::smatch m;
        const std::string& record = records[records.size() - 4 + k];
        ASSERT_TRUE(std::regex_match(record, m,
                                     std::regex(R"(F(\d),Fixation,(-?[\d.]+),(-?[\d.]+),6\.0)")))
            << record;
        EXPECT_EQ(m[1], std::to_string(k + 1));
        // The angles 45, 135, 225 and 315 degrees give x the signs +, -, -, + and y the signs +,
        // +, -, -.
        EXPECT_NEAR(std::stod(m[2]), k == 0 || k == 3 ? c : -c, 1e-9);
        EXPECT_NEAR(std::stod(m[3]), k < 2 ? c : -c, 1e-9);
    }
    EXPECT_TRUE(std::regex_match(records[leds], std::regex(R"(\d+,0,.*,12\.0)")));

    const std::string dxf = read("p.dxf");
    EXPECT_EQ(occurrences(dxf, "CIRCLE\r\n  8\r\nPLAQUE\r\n"), 2u); // the rim and the opening
    EXPECT_NE(dxf.find("CIRCLE\r\n  8\r\nPLAQUE\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
                       " 40\r\n20.0\r\n"),
              std::string::npos);
    EXPECT_EQ(occurrences(dxf, "CIRCLE\r\n  8\r\nFIXATIONS\r\n"), 4u);
    EXPECT_EQ(occurrences(dxf, "LAYER\r\n  2\r\nFIXATIONS\r\n"), 1u);
    // Holes and fixings each have a centre point; the rim and the opening have none.
    EXPECT_EQ(occurrences(dxf, "POINT\r\n  8\r\nCENTRES\r\n"), leds + 4);
    EXPECT_EQ(occurrences(dxf, "CIRCLE\r\n  8\r\nTROUS\r\n"), leds);

    const std::string svg = read("p.svg");
    EXPECT_NE(svg.find("<circle id=\"plaque-ouverture\" cx=\"0.0\" cy=\"0.0\" r=\"20.0\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("inkscape:label=\"FIXATIONS\""), std::string::npos);
    EXPECT_EQ(occurrences(svg, "<circle id=\"fixation-"), 4u);

    // The picture: the opening white inside its black outline, each fixing hole grey.
    const QImage image(QString::fromStdString(file("p.png")), "PNG");
    ASSERT_EQ(image.size(), QSize(500, 500));
    EXPECT_EQ(image.pixel(250 + 30, 250), qRgb(255, 255, 255));
    bool outline = false;
    // The outline is due at 2 * 20 = 40 pixels from the centre; its neighbours are tried as well,
    // so that the exact pixel does not matter.
    for (int x = 250 + 38; x <= 250 + 41; ++x)
        outline = outline || image.pixel(x, 250) == qRgb(0, 0, 0);
    EXPECT_TRUE(outline);
    // About (370, 130): 2 * 60.1 = 120 pixels right of the centre and as many above it. The point
    // tested, three pixels further right, is within the fixing's radius of 6 pixels.
    const int fx = static_cast<int>(std::lround(250 + 2 * c));
    const int fy = static_cast<int>(std::lround(250 - 2 * c));
    EXPECT_EQ(image.pixel(fx + 3, fy), qRgb(160, 160, 160));
}

// Without features, nothing of them: no fixing layer, no opening.
TEST_F(SearchCliFiles, BarePlateExportsAsBefore)
{
    const CliResult r = runCli(searchArguments({"--dxf", file("p.dxf"), "48", "5", "1"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(read("p.dxf").find("FIXATIONS"), std::string::npos);
    // The one match is the rim; an opening would add a second circle on this layer.
    EXPECT_EQ(occurrences(read("p.dxf"), "PLAQUE\r\n 10"), 1u);
}

} // namespace
