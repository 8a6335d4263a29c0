#include "report/reportfile.h"

#include "engine/error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace cercles;
using namespace cercles::report;

ReportContent sample()
{
    ReportContent content;
    content.labels = {"Diam.ext.=200", "Diam.trous=12,5", "Espace=5E-5"};
    content.rings.appendLine("           C      Diam.   Nbr   Angle");
    content.rings.appendLine("Cercle 1   26,00   6   60,00°");
    content.rings.appendLine("");
    content.rings.appendLine("Total= 6");
    content.coordinates.appendLine("C     N        X            Y");
    content.coordinates.appendLine("1     1     13,00      0,00");
    return content;
}

void expectSameContent(const ReportContent& a, const ReportContent& b)
{
    EXPECT_EQ(a.labels, b.labels);
    EXPECT_EQ(a.rings.lines(), b.rings.lines());
    EXPECT_EQ(a.coordinates.lines(), b.coordinates.lines());
}

TEST(ReportFile, RoundTripGivesBackEveryLabelAndLine)
{
    const ReportContent content = sample();
    const std::string bytes = reportFileBytes(content);
    EXPECT_EQ(bytes.rfind("CERCLES-RAPPORT 1\netiquettes 3\nDiam.ext.=200\n", 0), 0u);
    expectSameContent(parseReportFile(bytes, "x.rapport"), content);
}

TEST(ReportFile, TextWithALineBreakIsRefusedRatherThanSavedWrong)
{
    ReportContent content = sample();
    content.coordinates.appendLine("two\nlines");
    EXPECT_THROW(reportFileBytes(content), Error);
    content = sample();
    content.labels[1] = "Diam.trous=\r12";
    EXPECT_THROW(reportFileBytes(content), Error);
}

TEST(ReportFile, EmptyTablesAndLabelsRoundTrip)
{
    ReportContent empty;
    expectSameContent(parseReportFile(reportFileBytes(empty), "x.rapport"), empty);
}

std::string messageOf(std::string_view bytes)
{
    try {
        parseReportFile(bytes, "essai.rapport");
    } catch (const Error& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(ReportFile, ForeignFilesAreNamedAsSuch)
{
    const char* const foreign[] = {"", "\x89PNG\r\n\x1a\n", "Total= 173\n", "CERCLES-RAPPORT\n",
                                   "CERCLES-RAPPORT x\n", "CERCLES-RAPPORTS 1\n"};
    for (const char* bytes : foreign)
        EXPECT_EQ(messageOf(bytes), "Le fichier \"essai.rapport\" n'est pas un rapport de Cercles")
            << bytes;
}

TEST(ReportFile, NewerVersionIsRefusedByName)
{
    std::string bytes = reportFileBytes(sample());
    bytes.replace(0, 17, "CERCLES-RAPPORT 2");
    EXPECT_EQ(messageOf(bytes), "Le rapport \"essai.rapport\" est au format 2, que cette "
                                "version de Cercles ne sait pas lire");
}

TEST(ReportFile, DamageIsDetectedWherePossible)
{
    const std::string good = reportFileBytes(sample());
    const auto flipped = [&](std::string_view what, std::string_view by) {
        std::string bytes = good;
        bytes.replace(bytes.find(what), what.size(), by);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"truncated in a table", good.substr(0, good.find("Total")), "fin de fichier inattendue"},
        {"last newline missing", good.substr(0, good.size() - 1), "fin de fichier inattendue"},
        {"digit changed", flipped("13,00", "14,00"), "somme de contrôle fausse"},
        {"line count too big", flipped("anneaux 4", "anneaux 5"),
         "rubrique « coordonnees » absente"},
        {"line count too small", flipped("anneaux 4", "anneaux 3"),
         "rubrique « coordonnees » absente"},
        {"count beyond the file", flipped("anneaux 4", "anneaux 99999"),
         "nombre de lignes incorrect"},
        {"count not a number", flipped("anneaux 4", "anneaux quatre"),
         "nombre de lignes incorrect"},
        {"section missing", flipped("coordonnees 2", "coordinates 2"),
         "rubrique « coordonnees » absente"},
        {"checksum removed", good.substr(0, good.rfind("crc32")) + "\n",
         "somme de contrôle absente"},
        {"data after the end", good + "more\n", "données après la fin du rapport"},
        {"invalid UTF-8", flipped("60,00°", "60,00\xC3"), "texte illisible"},
        {"carriage return", flipped("Total= 6\n", "Total= 6\r\n"), "texte illisible"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(c.bytes), std::string("Le rapport \"essai.rapport\" est endommagé (") +
                                          c.why + ") ; il n'a pas été ouvert")
            << c.name;
}

TEST(ReportFile, Crc32IsTheIeeeOne)
{
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

TEST(ReportFile, MissingFileGivesAFrenchErrorWithItsPath)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "cercles-absent-1234.rapport").string();
    std::filesystem::remove(path);
    try {
        readReportFile(path);
        FAIL() << "opened a missing file";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Impossible d'ouvrir le fichier \"" + path +
                                                      "\". ",
                                                  0),
                  0u)
            << error.what();
    }
}

TEST(ReportFile, ReadsWhatWasWrittenToDisk)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "cercles-report-file-test.rapport").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << reportFileBytes(sample());
    }
    expectSameContent(readReportFile(path), sample());
    std::filesystem::remove(path);
}

} // namespace
