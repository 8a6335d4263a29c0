/*
 * Runs the command line tool as a user would and checks its exit code, its standard error and the
 * report files it leaves in a scratch folder. Each test builds an argument string, passes it to
 * run(), then looks at the files through read(). Exit code 0 means the report was written, 1 that
 * an input or a saved report was refused, and 2 that the command line itself was wrong. The tests
 * on saved reports first have the tool write one, then open it again, whole or altered.
 */
#include "report/reportfile.h"
#include "support/clirunner.h"
#include "support/scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class CliReport : public cercles::testing::ScratchFolderTest {
protected:
    CliReport() : ScratchFolderTest("cercles-cli-report-") {}

    // The tool run on `arguments` split at the blanks (the test's paths hold none), its
    // standard error kept in "stderr".
    int run(const std::string& arguments, int timeoutSeconds = 0) const
    {
        // Extraction with >> splits at any run of blanks and knows no quotes, so an argument
        // holding a blank would reach the tool as two.
        std::vector<std::string> words;
        std::istringstream in(arguments);
        for (std::string word; in >> word;)
            words.push_back(word);
        const cercles::testing::CliResult result =
            cercles::testing::runCli(words, {}, timeoutSeconds);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before read() opens it. Each run overwrites the file: "stderr" tells of the last run
        // only.
        std::ofstream(folder / "stderr", std::ios::binary) << result.err;
        return result.exitCode;
    }

    std::string read(const std::string& name) const
    {
        return cercles::testing::readFile(folder / name);
    }
};

TEST_F(CliReport, WritesTheRunsLengthsAndTablesInTheFormatOfTheExtension)
{
    ASSERT_EQ(run("--separateur , --rapport " + path("r.txt") + " 200 12 2,50"), 0);
    const std::string text = read("r.txt");
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The
    // space was given as 2,50 and comes back as 2,5: the caption is made from the number, not from
    // the typed text.
    EXPECT_EQ(text.rfind("Diam.ext.=200  Diam.trous=12  Espace=2,5\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("Total= "), std::string::npos);

    // In CSV the three captions are fields of one record, which ends in CR LF even though the text
    // format uses a bare line feed.
    ASSERT_EQ(run("--forme nid --separateur . --rapport " + path("r.csv") + " 200 12 1"), 0);
    EXPECT_EQ(read("r.csv").rfind("Diam.ext.=200,Diam.trous=12,Espace=1\r\n", 0), 0u);

    ASSERT_EQ(run("--rapport " + path("r.pdf") + " 200 12 1"), 0);
    EXPECT_EQ(read("r.pdf").rfind("%PDF-", 0), 0u);

    ASSERT_EQ(run("--rapport " + path("r.html") + " 200 12 1"), 0);
    EXPECT_NE(read("r.html").find("<span>Diam.ext.=200</span>"), std::string::npos);

    // 0,00005 is below the range written in fixed notation, hence 5E-5. Reading the file back with
    // the library checks that the tool and readReportFile agree on the format.
    ASSERT_EQ(run("--separateur , --rapport " + path("r.rapport") + " 0,00005 12 1"), 0);
    const auto saved = cercles::report::readReportFile(path("r.rapport"));
    EXPECT_EQ(saved.labels[0], "Diam.ext.=5E-5");
    EXPECT_EQ(saved.coordinates.size(), 1u) << "a plate too small for any hole";
}

TEST_F(CliReport, RunStoppedAtAnInputStillWritesWhatItHadWithZeroLengths)
{
    // Only the first length is wrong, yet all three captions show 0: the valid 12 and 1 are not
    // reported either. The exit code tells of the failure although a report is written.
    EXPECT_EQ(run("--rapport " + path("r.txt") + " abc 12 1"), 1);
    EXPECT_EQ(read("r.txt").rfind("Diam.ext.=0  Diam.trous=0  Espace=0\n", 0), 0u);
}

TEST_F(CliReport, UnknownExtensionIsBadUsageAndWritesNothing)
{
    // A bad extension is an error of usage, hence 2 and not the 1 of a refused input.
    EXPECT_EQ(run("--rapport " + path("r.doc") + " 200 12 1"), 2);
    EXPECT_FALSE(fs::exists(folder / "r.doc"));
    EXPECT_NE(read("stderr").find("l'option --rapport attend un fichier .pdf, .txt, .csv, "
                                  ".html ou .rapport : " +
                                  path("r.doc")),
              std::string::npos);
}

TEST_F(CliReport, OpensASavedReportAndWritesItAsThePreviewWould)
{
    ASSERT_EQ(run("--separateur , --rapport " + path("r.rapport") + " 200 12 1"), 0);
    ASSERT_EQ(run("--separateur , --rapport " + path("direct.txt") + " 200 12 1"), 0);
    // No separator is passed when opening: the saved captions and lines are already text, so the
    // output must equal the one written directly from the same run. Saving the opened report again
    // must give back the same bytes.
    ASSERT_EQ(run("--ouvrir " + path("r.rapport") + " --rapport " + path("r.txt")), 0);
    EXPECT_EQ(read("r.txt"), read("direct.txt"));
    ASSERT_EQ(run("--ouvrir " + path("r.rapport") + " --rapport " + path("copie.rapport")), 0);
    EXPECT_EQ(read("copie.rapport"), read("r.rapport"));
    // The same two options in their other form, with the value after an equals sign.
    ASSERT_EQ(run("--ouvrir=" + path("r.rapport") + " --rapport=" + path("r.pdf")), 0);
    EXPECT_EQ(read("r.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(CliReport, RefusedSavedReportsEndWithAMessageAndWriteNothing)
{
    ASSERT_EQ(run("--separateur , --rapport " + path("r.rapport") + " 200 12 1"), 0);
    const std::string good = read("r.rapport");
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    std::string changed = good;
    // The 7 skips "Total= " and lands on the first digit of the number. Flipping the lowest bit
    // turns a digit into its neighbour, for example '1' into '0', so the line stays readable text
    // and only the checksum can tell.
    changed[changed.find("Total= ") + 7] ^= 1;
    write("change.rapport", changed);
    // The first third still holds the whole first line, so the file is recognised as a report and
    // then found to be cut short.
    write("coupe.rapport", good.substr(0, good.size() / 3));
    write("etranger.rapport", "\x89PNG\r\n\x1a\n");
    write("nouveau.rapport", "CERCLES-RAPPORT 99999999999\n");
    std::string longLine = good;
    // The ones go in front of "Total= " on its own line, which makes a single line of more than
    // 100000 bytes without adding a line to the count.
    longLine.insert(longLine.find("Total= "), std::string(100000, '1'));
    write("long.rapport", longLine);
    std::string crlf;
    for (const char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    write("crlf.rapport", crlf);
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait for ever.
    ASSERT_EQ(::mkfifo(path("tube.rapport").c_str(), 0600), 0);
    // /dev/zero has no end: a reader that went on to the end of the file would never finish.
    fs::create_symlink("/dev/zero", folder / "zero.rapport");
    fs::create_directory(folder / "dossier.rapport");

    // The messages are searched for inside standard error, so each holds only the part that tells
    // its case from the others. The last case, with converted line ends, is the one that must be
    // accepted.
    const struct {
        const char* input;
        int exitCode;
        const char* message;
    } cases[] = {
        {"tube.rapport", 1, "C'est un tube, pas un fichier."},
        {"zero.rapport", 1, "C'est un périphérique, pas un fichier."},
        {"dossier.rapport", 1, "C'est un dossier, pas un fichier."},
        {"absent.rapport", 1, "Le chemin d'accès spécifié est introuvable."},
        {"change.rapport", 1, "(somme de contrôle fausse) ; il n'a pas été ouvert."},
        {"coupe.rapport", 1, "(fin de fichier inattendue) ; il n'a pas été ouvert."},
        {"etranger.rapport", 1, "\"etranger.rapport\" n'est pas un rapport de Cercles."},
        {"nouveau.rapport", 1, "est au format 99999999999, que cette version de Cercles ne sait "
                               "pas lire."},
        {"long.rapport", 1, "(ligne trop longue) ; il n'a pas été ouvert."},
        {"crlf.rapport", 0, ""},
    };
    for (const auto& c : cases) {
        // Each case starts without the output file, otherwise one left by an earlier case would
        // hide or fake the result of this one.
        fs::remove(folder / "sortie.txt");
        // `timeout` turns a hang into a failure instead of a test that never ends.
        EXPECT_EQ(run("--ouvrir " + path(c.input) + " --rapport " + path("sortie.txt"), 20),
                  c.exitCode)
            << c.input;
        const std::string err = read("stderr");
        if (c.exitCode == 0) {
            // An accepted file must not bring a complaint about the report on standard error, not
            // even a warning.
            EXPECT_EQ(err.find("rapport"), std::string::npos) << c.input << ": " << err;
            EXPECT_TRUE(fs::exists(folder / "sortie.txt")) << c.input;
        } else {
            EXPECT_NE(err.find(c.message), std::string::npos) << c.input << ": " << err;
            EXPECT_FALSE(fs::exists(folder / "sortie.txt")) << c.input;
        }
    }
}

TEST_F(CliReport, OpeningTakesOnlyTheOutputReport)
{
    ASSERT_EQ(run("--rapport " + path("r.rapport") + " 200 12 1"), 0);
    // In turn: no output report, plate lengths given as well, another output option given as well,
    // and --ouvrir without its value.
    const std::string misuses[] = {
        "--ouvrir " + path("r.rapport"),
        "--ouvrir " + path("r.rapport") + " --rapport " + path("r.txt") + " 200 12 1",
        "--ouvrir " + path("r.rapport") + " --rapport " + path("r.txt") + " --anneaux " +
            path("a.txt"),
        "--ouvrir",
    };
    for (const std::string& arguments : misuses) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_NE(read("stderr").find("--ouvrir"), std::string::npos) << arguments;
    }
    // The misuse must be found before any output is opened: neither the report nor the ring table
    // may exist, not even empty.
    EXPECT_FALSE(fs::exists(folder / "r.txt"));
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
}

} // namespace
