/*
 * Covers the export options at two levels. The FabricationOptions tests parse argument lists
 * inside the test process and look at the resulting fields or the refusal text; the CliRun tests
 * start the real tool and read the DXF, SVG, CSV and PNG files it leaves in a scratch folder. In
 * the second group run() has to come first, as it fills the error text that the later checks and
 * failure messages use.
 */
#include "support/clirunner.h"

#include "cli/options.h"
#include "parsedoptions.h"

#include "support/scratchfolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace cercles;

namespace {

// Mixes "--dxf p.dxf" with "--svg=p.svg" to show that both spellings of an option value are taken.
TEST(FabricationOptions, ParseIntoTheFilesAndTheUnit)
{
    std::string problem;
    const auto options = cercles::testing::parsedOptions(
        {"--dxf", "p.dxf", "--svg=p.svg", "--csv", "p.csv", "--image", "p.png", "--unite", "in",
         "200", "12", "1"},
        problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->fabrication.dxf, "p.dxf");
    EXPECT_EQ(options->fabrication.svg, "p.svg");
    EXPECT_EQ(options->fabrication.csv, "p.csv");
    EXPECT_EQ(options->fabrication.image, "p.png");
    EXPECT_EQ(options->fabrication.unit, LengthUnit::Inch);
    // The length is kept as text at this stage and not yet turned into a number.
    EXPECT_EQ(options->outerDiameter, "200");

    const auto defaults = cercles::testing::parsedOptions({"200", "12", "1"}, problem);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->fabrication.unit, LengthUnit::Millimetre);
    // The unit has a default, so any() must not count it as a request for an export.
    EXPECT_FALSE(defaults->fabrication.any());
}

TEST(FabricationOptions, RefuseWhatDoesNotFit)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // An empty name after "=" and an option with nothing after it are different faults with
    // different messages.
    const Case cases[] = {
        {{"--unite", "cm", "200", "12", "1"}, "unité inconnue : cm (mm ou in)"},
        {{"--dxf=", "200", "12", "1"}, "l'option --dxf attend un nom de fichier"},
        {{"200", "12", "1", "--svg"}, "l'option --svg attend une valeur"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(cercles::testing::parsedOptions(c.arguments, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

// The tool run as a process, its files in a folder of its own.
class CliRun : public cercles::testing::ScratchFolderTest {
protected:
    CliRun() : ScratchFolderTest("cercles-fabrication-") {}

    // The exit status; standard error in `errors`.
    int run(const std::vector<std::string>& arguments)
    {
        const cercles::testing::CliResult result = cercles::testing::runCli(arguments);
        errors = result.err;
        return result.exitCode;
    }

    std::string file(const char* name) const { return (folder / name).string(); }
    std::string read(const char* name) const { return cercles::testing::readFile(folder / name); }

    // Holds the text of the latest run() and is replaced by the next one.
    std::string errors;
};

TEST_F(CliRun, WritesTheThreeFabricationFiles)
{
    ASSERT_EQ(run({"--forme", "nid", "--dxf", file("p.dxf"), "--svg", file("p.svg"), "--csv",
                   file("p.csv"), "200", "12", "1"}),
              0)
        << errors;
    const std::string dxf = read("p.dxf");
    EXPECT_NE(dxf.find("AC1009"), std::string::npos);
    // In DXF, group 8 names the layer and group 10 gives the centre's X. The leftmost hole of the
    // middle row is 7 pitches of 13 from the centre, hence -91.0.
    EXPECT_NE(dxf.find("CIRCLE\r\n  8\r\nTROUS\r\n 10\r\n-91.0\r\n"), std::string::npos);
    EXPECT_NE(read("p.svg").find("width=\"200.0mm\""), std::string::npos);
    const std::string csv = read("p.csv");
    // Searching backwards from position 0 can match only at the start, so this tests the header
    // and first row as a prefix.
    EXPECT_EQ(csv.rfind("N,Ligne,X (mm),Y (mm),Diam. (mm)\r\n1,0,-91.0,0.0,12.0\r\n", 0), 0u);
}

TEST_F(CliRun, TheImageIsTheCanvasAsTheWindowDrawsIt)
{
    ASSERT_EQ(run({"--couleur", "#00FF00", "--image", file("p.png"), "200", "12", "1"}), 0)
        << errors;
    const QImage image(QString::fromStdString(file("p.png")), "PNG");
    // An image that failed to load is null and has size 0 by 0, so it stops here before any pixel
    // is read.
    ASSERT_EQ(image.size(), QSize(500, 500));
    struct Case {
        int x, y;
        QRgb colour;
    };
    // At 2 pixels per unit around 250, 250, the first ring hole is centred on 276, 250 with a
    // radius of 12 pixels and marker arms of 5. The plate's edge is 200 pixels from the centre, at
    // x = 50. The point 60, 250 stays white because ring 7 has 43 holes, an odd number, which
    // leaves a gap opposite the first one.
    const Case cases[] = {
        {279, 253, qRgb(0, 255, 0)}, // inside the first ring hole, off its marker
        {272, 250, qRgb(0, 0, 0)},   // on its marker's horizontal arm
        {276, 247, qRgb(0, 0, 0)},   // and its vertical one
        {255, 255, qRgb(0, 255, 0)}, // the centre hole
        {250, 250, qRgb(0, 0, 0)},   // the centre mark
        {50, 250, qRgb(0, 0, 0)},    // the plate's outline
        {60, 250, qRgb(255, 255, 255)},
        {10, 10, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(image.pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// A run that stops at an error exports nothing, says why, and leaves older files alone.
TEST_F(CliRun, ExportsNothingAfterAFailedRun)
{
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the tool starts. p.csv is not created, so the test covers both an existing and a new target.
    std::ofstream(folder / "p.dxf") << "older";
    EXPECT_EQ(run({"--dxf", file("p.dxf"), "--csv", file("p.csv"), "--image", file("p.png"),
                   "--", "200", "5", "-5"}),
              1);
    // The picture is the canvas as the run left it: the plate, drawn before the error.
    const QImage image(QString::fromStdString(file("p.png")), "PNG");
    ASSERT_EQ(image.size(), QSize(500, 500));
    EXPECT_EQ(image.pixel(50, 250), qRgb(0, 0, 0));
    // Centre of the first ring hole's marker in a successful run; white here shows that no hole
    // was drawn.
    EXPECT_EQ(image.pixel(276, 250), qRgb(255, 255, 255));
    EXPECT_EQ(read("p.dxf"), "older");
    EXPECT_FALSE(fs::exists(folder / "p.csv"));
    EXPECT_NE(errors.find("Rien n'est exporté : le dernier calcul s'est arrêté sur l'erreur "
                          "« Le diamètre du trou plus l'espace entre 2 trous doit être supérieur à 0 »."),
              std::string::npos)
        << errors;
}

TEST_F(CliRun, ReportsAnExportFileThatCannotBeCreated)
{
    // The parent folder does not exist, and the tool is expected to report that rather than create
    // it.
    EXPECT_EQ(run({"--svg", file("missing/p.svg"), "200", "12", "1"}), 1);
    EXPECT_NE(errors.find("Impossible de créer le fichier"), std::string::npos) << errors;
}

} // namespace
