/*
 * Checks the drilling template written as a PDF, from the parsing of its file name and paper size
 * to the file a whole run leaves behind. The parsing tests work on the options alone. The fixture
 * tests run the command line in a scratch folder, then look for plain text inside the PDF to learn
 * the number and size of its pages. Refused runs must exit with 1, explain themselves on the error
 * stream and leave a file already at that path as it was.
 */
#include "support/clirunner.h"

#include "cli/options.h"
#include "parsedoptions.h"

#include "support/scratchfolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace cercles;

namespace {

TEST(TemplateOptions, ParseTheFileAndThePaper)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* path;
        drilling::Paper paper;
    };
    // The value may follow its option or be joined to it by "=", and the paper may come before the
    // file. The last row fixes the defaults: an empty path and A4.
    const Case cases[] = {
        {{"--gabarit", "g.pdf", "200", "12", "1"}, "g.pdf", drilling::Paper::A4},
        {{"--papier=A3", "--gabarit=g.pdf", "200", "12", "1"}, "g.pdf", drilling::Paper::A3},
        {{"--gabarit", "g.pdf", "--papier", "Letter", "--unite", "in", "8", "0.5", "0.1"},
         "g.pdf", drilling::Paper::Letter},
        {{"200", "12", "1"}, "", drilling::Paper::A4},
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto options = cercles::testing::parsedOptions(c.arguments, problem);
        ASSERT_TRUE(options) << problem;
        EXPECT_EQ(options->drillingTemplate.path, c.path);
        EXPECT_EQ(options->drillingTemplate.paper, c.paper);
    }
}

TEST(TemplateOptions, RefuseWhatDoesNotFit)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // Paper names are case-sensitive, so "a4" fails where "A4" passes, and a bad one is refused
    // even when no template is asked for. An empty value after "=" and a missing value get
    // different messages.
    const Case cases[] = {
        {{"--papier", "a4", "200", "12", "1"}, "papier inconnu : a4 (A4, A3 ou Letter)"},
        {{"--papier", "A5", "200", "12", "1"}, "papier inconnu : A5 (A4, A3 ou Letter)"},
        {{"--gabarit=", "200", "12", "1"}, "l'option --gabarit attend un nom de fichier"},
        {{"200", "12", "1", "--gabarit"}, "l'option --gabarit attend une valeur"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(cercles::testing::parsedOptions(c.arguments, problem));
        EXPECT_EQ(problem, c.problem);
    }
    // The template is one of the outputs that may not share a path.
    std::string problem;
    EXPECT_FALSE(cercles::testing::parsedOptions({"--gabarit", "p.pdf", "--rapport", "p.pdf", "200", "12", "1"},
                                   problem));
    EXPECT_NE(problem.find("--gabarit"), std::string::npos) << problem;
}

class TemplateCli : public cercles::testing::ScratchFolderTest {
protected:
    TemplateCli() : ScratchFolderTest("cercles-gabarit-") {}

    cercles::testing::CliResult run(const std::vector<std::string>& arguments)
    {
        return cercles::testing::runCli(arguments);
    }
    std::string file(const char* name) const { return (folder / name).string(); }
    std::string read(const char* name) const { return cercles::testing::readFile(folder / name); }
};

TEST_F(TemplateCli, WritesTheTemplateInsteadOfPrintingTheTables)
{
    const auto result = run({"--gabarit", file("g.pdf"), "250", "12", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string pdf = read("g.pdf");
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // 250 / 12 / 1 needs two landscape A4 sheets.
    std::size_t pages = 0;
    // The search position is assigned inside the condition and then moved on by one, otherwise the
    // same page would be found forever. The box of 842 by 595 points is 297 by 210 mm, so a plate
    // of 250 fits its width but not its height.
    for (std::size_t at = 0; (at = pdf.find("/MediaBox [0 0 842.000000 595.000000]", at)) !=
                             std::string::npos;
         ++at)
        ++pages;
    EXPECT_EQ(pages, 2u);

    ASSERT_EQ(run({"--gabarit", file("g3.pdf"), "--papier", "A3", "250", "12", "1"}).exitCode, 0);
    EXPECT_NE(read("g3.pdf").find("/MediaBox [0 0 842.000000 1191.000000]"), std::string::npos);
}

TEST_F(TemplateCli, RefusesAsTheOtherExportsDoAndKeepsAnOlderFile)
{
    struct Case {
        std::vector<std::string> lengths;
        const char* message;
    };
    // In the first row hole plus gap is exactly 0. In the second the sum is 1, so it is the zero
    // hole diameter that gets refused. In the third the plate covers about 314 million square mm,
    // some 5,000 A4 sheets against a limit of 500.
    const Case cases[] = {
        {{"200", "5", "-5"},
         "Rien n'est exporté : le dernier calcul s'est arrêté sur l'erreur « Le diamètre du "
         "trou plus l'espace entre 2 trous doit être supérieur à 0 »."},
        {{"200", "0", "1"},
         "Rien n'est exporté : le diamètre de la plaque et celui des trous doivent être "
         "positifs."},
        {{"20000", "1000", "10"},
         "Gabarit de perçage impossible : la plaque demanderait plus de 500 feuilles A4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The temporary stream closes at the end of the statement, so the old content is on disk
        // before the run starts.
        std::ofstream(folder / "g.pdf") << "older";
        // Without "--" the gap of -5 would look like an option.
        std::vector<std::string> arguments{"--gabarit", file("g.pdf"), "--"};
        arguments.insert(arguments.end(), c.lengths.begin(), c.lengths.end());
        const auto result = run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        // The counting check below compares the first and last position of "Rien". The template's
        // own message lacks that word, so there both searches return npos and still agree.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Said once, even when it is the run's own error.
        EXPECT_EQ(result.err.find("Rien"), result.err.rfind("Rien")) << result.err;
        EXPECT_EQ(read("g.pdf"), "older");
    }
}

} // namespace
