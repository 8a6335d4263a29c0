// A run whose outputs fail in part: every output is attempted whatever became of the others,
// and each failure is told on standard error with its file.
#include "support/clirunner.h"

#include "support/scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace cercles::testing;
namespace fs = std::filesystem;

// Gives each test a folder with three kinds of target: folders that stop a file from being
// created, links to a full device that open but fail on writing, and ordinary files holding "old"
// that can be replaced.
class PartialFailure : public ScratchFolderTest {
protected:
    PartialFailure() : ScratchFolderTest("cercles-partial-") {}

    void SetUp() override
    {
        // The base class comes first, since everything below is made inside its folder.
        ScratchFolderTest::SetUp();
        // A folder where a file is expected cannot be replaced, even by root.
        fs::create_directory(folder / "blocked.txt");
        fs::create_directory(folder / "blocked.csv");
        // A full disk, reached through a name of the scratch folder.
        for (const char* name : {"full.txt", "full.csv", "full.dxf", "full.pdf", "full.png"})
            fs::create_symlink("/dev/full", folder / name);
        // The known content tells a file that was rewritten from one the run never reached.
        for (const char* name : {"c.txt", "h.csv", "h.dxf", "h.svg", "r.txt", "g.pdf", "t.txt"})
            std::ofstream(folder / name) << "old";
    }

    // Runs the tool inside the scratch folder, so arguments can be bare names such as "h.csv".
    CliResult run(const std::vector<std::string>& arguments)
    {
        return runCliIn(folder.string(), arguments);
    }

    std::string text(const std::string& name) const { return readFile(folder / name); }
};

// Creation failures show the full path, hence the folder parameter.
std::string blocked(const fs::path& folder, const char* name)
{
    return "Impossible de créer le fichier \"" + (folder / name).string() + "\". Accès refusé.";
}

// Write failures show the name as it was given, without the folder.
std::string full(const char* name)
{
    return std::string("Erreur d'écriture dans le fichier ") + name +
           " : Espace insuffisant sur le disque.";
}

// The messages come from a function because the folder is known only once a test is running, after
// the table of cases is built; lambdas without captures convert to this pointer type.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    // The messages, one a line, with the folder's path where a message shows it.
    std::vector<std::string> (*messages)(const fs::path& folder);
    // The outputs that must hold something new.
    std::vector<std::string> written;
};

class EveryOutputIsAttempted : public PartialFailure,
                               public ::testing::WithParamInterface<Case> {};

TEST_P(EveryOutputIsAttempted, AndEveryFailureIsNamed)
{
    const Case& c = GetParam();
    const CliResult r = run(c.arguments);
    // One failure among several outputs is enough for 1, even when the rest succeed.
    EXPECT_EQ(r.exitCode, 1);
    std::string expected;
    for (const std::string& message : c.messages(folder))
        expected += message + "\n";
    // The whole of standard error is compared, so the order of the messages counts and nothing
    // else may be printed.
    EXPECT_EQ(r.err, expected);
    for (const std::string& name : c.written) {
        EXPECT_NE(text(name), "old") << name;
        // A file that was emptied and then not filled would pass the check above, so emptiness is
        // checked too.
        EXPECT_FALSE(text(name).empty()) << name;
    }
}

// The last argument turns each case's name into the test's name; GoogleTest accepts only unique
// names of letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Runs, EveryOutputIsAttempted,
    ::testing::Values(
        Case{"tableBeforeOthers",
             {"--anneaux", "blocked.txt", "--coordonnees", "c.txt", "--csv", "h.csv", "200", "12",
              "1"},
             [](const fs::path& f) { return std::vector{blocked(f, "blocked.txt")}; },
             {"c.txt", "h.csv"}},
        Case{"twoTablesAndAnExport",
             {"--anneaux", "blocked.txt", "--coordonnees", "full.txt", "--trace", "t.txt",
              "--dxf", "full.dxf", "--svg", "h.svg", "--rapport", "r.txt", "200", "12", "1"},
             [](const fs::path& f) {
                 // Three failures, both tables and then the DXF, in that order; the trace, the SVG
                 // and the report succeed and add no line.
                 return std::vector{blocked(f, "blocked.txt"), full("full.txt"),
                                    full("full.dxf")};
             },
             {"t.txt", "h.svg", "r.txt"}},
        Case{"reportTemplateAndImage",
             {"--rapport", "full.pdf", "--gabarit", "g.pdf", "--image", "full.png", "--csv",
              "h.csv", "200", "12", "1"},
             [](const fs::path&) { return std::vector{full("full.pdf"), full("full.png")}; },
             {"g.pdf", "h.csv"}},
        Case{"search",
             {"--forme", "optimise", "--evaluations", "200", "--coordonnees", "blocked.txt",
              "--csv", "full.csv", "--dxf", "h.dxf", "--trace", "t.txt", "200", "12", "1"},
             [](const fs::path& f) {
                 return std::vector{blocked(f, "blocked.txt"), full("full.csv")};
             },
             {"h.dxf", "t.txt"}},
        Case{"searchTemplate",
             {"--forme", "optimise", "--evaluations", "200", "--gabarit", "full.pdf", "--svg",
              "h.svg", "200", "12", "1"},
             [](const fs::path&) { return std::vector{full("full.pdf")}; },
             {"h.svg"}}),
    [](const auto& test) { return std::string(test.param.name); });

// A name with a line feed is shown on one line, its control characters written out.
TEST_F(PartialFailure, ANameWithALineFeedKeepsTheMessageOnOneLine)
{
    // The folder in this path does not exist, so the reason is a path not found rather than access
    // refused, and the full path is shown with its line feed as a backslash and an n.
    const CliResult missing = run({"--anneaux", "a\nb/x.txt", "200", "12", "1"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Impossible de créer le fichier \"" + folder.string() +
                               "/a\\nb/x.txt\". Le chemin d'accès spécifié est introuvable.\n");
    const CliResult fullDisk = run({"--csv", "full.csv", "--svg", "h.svg", "200", "12", "1"});
    EXPECT_EQ(fullDisk.err, full("full.csv") + "\n");
    // A link to the full device again, so that the file opens and the write error has to show this
    // name; unlike "full.csv", it comes between guillemets.
    fs::create_symlink("/dev/full", folder / "f\nu\tll.csv");
    const CliResult named = run({"--csv", "f\nu\tll.csv", "200", "12", "1"});
    EXPECT_EQ(named.err, "Erreur d'écriture dans le fichier « f\\nu\\tll.csv » : Espace "
                         "insuffisant sur le disque.\n");
    // A usage problem exits with 2 where the failed runs give 1.
    const CliResult usage = run({"--rapport", "r\n.doc", "200", "12", "1"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(splitLines(usage.err)[0],
              "cercles-cli : l'option --rapport attend un fichier .pdf, .txt, .csv, .html ou "
              ".rapport : « r\\n.doc »");
}

} // namespace

namespace {

// The system locale's separator: read with the search's numbers, and refused for a table
// file when Windows-1252 cannot hold it, before anything is written.
TEST_F(PartialFailure, TheLocalesSeparatorReadsTheNumbersAndMustFitTheTables)
{
    // LC_ALL overrides LANG and the single categories, so the caller's own environment cannot
    // change the separator.
    const std::vector<std::string> french = {"LC_ALL=fr_FR.UTF-8", "LANG=fr_FR.UTF-8"};
    // No --separateur here: "0,2" is a valid duration only if the comma comes from the locale.
    const CliResult comma = runCliIn(folder.string(),
                                     {"--forme", "optimise", "--duree", "0,2", "--evaluations",
                                      "1e2", "--csv", "h.csv", "40", "12", "1"},
                                     {}, french);
    EXPECT_EQ(comma.exitCode, 0) << comma.err;
    EXPECT_NE(text("h.csv"), "old");

    const std::vector<std::string> arabic = {"LC_ALL=ar_EG.UTF-8", "LANG=ar_EG.UTF-8"};
    const CliResult table =
        runCliIn(folder.string(), {"--anneaux", "new.txt", "--csv", "h2.csv", "200", "12", "1"},
                 {}, arabic);
    EXPECT_EQ(table.exitCode, 1);
    EXPECT_EQ(table.err, "Le séparateur décimal de la langue du système, « \u066B », ne peut "
                         "pas servir : les tableaux enregistrés sont en Windows-1252, qui n'a "
                         "pas ce caractère ; choisir un autre séparateur avec --separateur.\n");
    // Neither name is made by SetUp, so their absence shows that the refusal stops the whole run,
    // the CSV included, unlike the failures above.
    EXPECT_FALSE(fs::exists(folder / "new.txt"));
    EXPECT_FALSE(fs::exists(folder / "h2.csv"));
    // Standard output is UTF-8, and another separator may be chosen.
    EXPECT_EQ(runCliIn(folder.string(), {"200", "12", "1"}, {}, arabic).exitCode, 0);
    EXPECT_EQ(runCliIn(folder.string(), {"--separateur", ",", "--anneaux", "new.txt", "200",
                                         "12", "1"},
                       {}, arabic)
                  .exitCode,
              0);
}

} // namespace
