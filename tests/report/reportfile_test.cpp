/*
 * Checks the saved report format both ways: what reportFileBytes() writes, what parseReportFile()
 * accepts, and what readReportFile() does with files on disk. A file is a version line, three
 * sections each headed by a name and a line count, and a last line with a CRC-32 of all before it.
 * Most tests take the bytes of sample(), change one thing and compare the full French message, so
 * they also fix which check speaks first. The writer is held to the same limits as the reader, so
 * that whatever is saved can be opened again.
 */
#include "report/reportfile.h"

#include "engine/error.h"
#include "support/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace cercles;
using namespace cercles::report;

// The tests below search for pieces of this text, such as "anneaux 4", "coordonnees 2", "13,00"
// and "Total= 6": change a line here and they must follow. It has an empty line and a character of
// more than one byte on purpose.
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
    // Fixes the start of the format byte for byte. A round trip alone would still pass if writer
    // and reader changed together and could no longer open older files.
    EXPECT_EQ(bytes.rfind("CERCLES-RAPPORT 1\netiquettes 3\nDiam.ext.=200\n", 0), 0u);
    expectSameContent(parseReportFile(bytes, "x.rapport"), content);
}

TEST(ReportFile, TextWithALineBreakIsRefusedRatherThanSavedWrong)
{
    ReportContent content = sample();
    // Written as it is, this one line would be read back as two and no longer fit the count in the
    // section heading.
    content.coordinates.appendLine("two\nlines");
    EXPECT_THROW(reportFileBytes(content), Error);
    content = sample();
    content.labels[1] = "Diam.trous=\r12";
    EXPECT_THROW(reportFileBytes(content), Error);
}

TEST(ReportFile, EmptyTablesAndLabelsRoundTrip)
{
    // The smallest report: both tables have a count of 0, and the captions are empty lines that
    // must still be counted as lines.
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
    // Returned instead of failing here, so that a file wrongly accepted shows up as a mismatch
    // against the message the caller expected.
    return "(accepted)";
}

TEST(ReportFile, ForeignFilesAreNamedAsSuch)
{
    // From nothing at all to near misses: the marker without a version, with a version that is not
    // a number, and with one letter too many. None may be called a damaged report.
    const char* const foreign[] = {"", "\x89PNG\r\n\x1a\n", "Total= 173\n", "CERCLES-RAPPORT\n",
                                   "CERCLES-RAPPORT x\n", "CERCLES-RAPPORTS 1\n"};
    for (const char* bytes : foreign)
        EXPECT_EQ(messageOf(bytes), "Le fichier \"essai.rapport\" n'est pas un rapport de Cercles")
            << bytes;
}

TEST(ReportFile, NewerVersionIsRefusedByName)
{
    std::string bytes = reportFileBytes(sample());
    // "CERCLES-RAPPORT 1" is 17 characters long. The checksum no longer matches after this, so the
    // message also shows that the version is judged before the checksum.
    bytes.replace(0, 17, "CERCLES-RAPPORT 2");
    EXPECT_EQ(messageOf(bytes), "Le rapport \"essai.rapport\" est au format 2, que cette "
                                "version de Cercles ne sait pas lire");
}

TEST(ReportFile, DamageIsDetectedWherePossible)
{
    const std::string good = reportFileBytes(sample());
    // Replaces the first match and leaves the checksum as it was. `what` must occur in the file,
    // since replace() throws when given the position of a failed search.
    const auto flipped = [&](std::string_view what, std::string_view by) {
        std::string bytes = good;
        bytes.replace(bytes.find(what), what.size(), by);
        return bytes;
    };
    // With a count of 5, "coordonnees 2" is taken as the fifth ring line and the next line is not
    // the heading expected; with 3, "Total= 6" stands where the heading should be. The checksum is
    // wrong in these cases too, so the structure has to be checked first to give the more precise
    // reason. In the invalid UTF-8 case, \xC3 announces a second byte and the line end follows
    // instead.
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

TEST(ReportFile, VersionsAreReadStrictly)
{
    const std::string good = reportFileBytes(sample());
    // Everything from the first line break on, so that a case can put its own version in front of
    // an otherwise good file.
    const std::string body = good.substr(good.find('\n'));
    const struct {
        const char* version;
        const char* message;
    } cases[] = {
        {"01", "Le fichier \"essai.rapport\" n'est pas un rapport de Cercles"},
        {"0001", "Le fichier \"essai.rapport\" n'est pas un rapport de Cercles"},
        {"0", "Le fichier \"essai.rapport\" n'est pas un rapport de Cercles"},
        {"+1", "Le fichier \"essai.rapport\" n'est pas un rapport de Cercles"},
        {"1 ", "Le fichier \"essai.rapport\" n'est pas un rapport de Cercles"},
        {"99999999999", "Le rapport \"essai.rapport\" est au format 99999999999, que cette "
                        "version de Cercles ne sait pas lire"},
        {"123456789012345678901234567890", "Le rapport \"essai.rapport\" est au format "
                                           "123456789012345678901234567890, que cette version "
                                           "de Cercles ne sait pas lire"},
    };
    // A version is digits only, without a leading zero, sign or blank. One too large for any
    // integer type, 30 digits here, is still quoted as written, so it cannot have gone through a
    // number.
    for (const auto& c : cases)
        EXPECT_EQ(messageOf("CERCLES-RAPPORT " + std::string(c.version) + body), c.message)
            << c.version;
    // A first line too long for any version is not looked into.
    EXPECT_EQ(messageOf("CERCLES-RAPPORT " + std::string(100, '2') + body),
              "Le fichier \"essai.rapport\" n'est pas un rapport de Cercles");
}

// Files the writer never makes, each with a checksum that matches, so that only the check
// named is what refuses it.
std::string withChecksum(std::string withoutLastLine)
{
    // Room for the eight hexadecimal digits and the terminating zero.
    char checksum[16];
    // Padded to eight digits, as a CRC with leading zeros would otherwise give a shorter text.
    std::snprintf(checksum, sizeof checksum, "%08x",
                  static_cast<unsigned>(crc32(withoutLastLine)));
    // The checksum covers everything before its own line, including the last line break, so the
    // argument must end with one.
    return withoutLastLine + "crc32 " + checksum + "\n";
}

TEST(ReportFile, TextTheWriterNeverWritesIsRefused)
{
    // Stops after the second of the three captions: each case that uses it must go on with the
    // third.
    const std::string head = "CERCLES-RAPPORT 1\netiquettes 3\nDiam.ext.=200\nDiam.trous=12\n";
    // One byte over the limit, the shortest line that must be refused.
    const std::string longLine(kMaxReportLineBytes + 1, 'x');
    // The NUL is added through std::string(1, '\0') because a literal turned into a string would
    // end there. The last case stops after its heading: the count 03 is refused before any caption
    // is looked for.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"long label", head + longLine + "\nanneaux 0\ncoordonnees 0\n", "ligne trop longue"},
        {"50 MB label", head + std::string(50'000'000, 'x') + "\nanneaux 0\ncoordonnees 0\n",
         "ligne trop longue"},
        {"long line", head + "Espace=1\nanneaux 1\n" + longLine + "\ncoordonnees 0\n",
         "ligne trop longue"},
        {"tab", head + "Espace=1\nanneaux 1\na\tb\ncoordonnees 0\n", "texte illisible"},
        {"NUL", head + "Espace=1\nanneaux 1\na" + std::string(1, '\0') + "b\ncoordonnees 0\n",
         "texte illisible"},
        {"DEL", head + "Espace=1\nanneaux 1\na\x7f\ncoordonnees 0\n", "texte illisible"},
        {"C1 control", head + "Espace=\xC2\x85\nanneaux 0\ncoordonnees 0\n", "texte illisible"},
        {"escape", head + "Espace=\x1b[31m1\nanneaux 0\ncoordonnees 0\n", "texte illisible"},
        {"count with a leading zero", head + "Espace=1\nanneaux 01\nx\ncoordonnees 0\n",
         "nombre de lignes incorrect"},
        {"count with a sign", head + "Espace=1\nanneaux +1\nx\ncoordonnees 0\n",
         "nombre de lignes incorrect"},
        {"labels counted with a zero", "CERCLES-RAPPORT 1\netiquettes 03\n",
         "nombre de lignes incorrect"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(withChecksum(c.bytes)),
                  std::string("Le rapport \"essai.rapport\" est endommagé (") + c.why +
                      ") ; il n'a pas été ouvert")
            << c.name;
}

TEST(ReportFile, WriterRefusesWhatCouldNotBeReadBack)
{
    ReportContent longest = sample();
    // Exactly at the limit, so the limit itself is allowed. Together with the longer line refused
    // below, this pins the boundary from both sides.
    longest.coordinates.appendLine(std::string(kMaxReportLineBytes, '9'));
    expectSameContent(parseReportFile(reportFileBytes(longest), "x.rapport"), longest);

    // Every character of U+00A0 and beyond is text, up to four bytes long.
    ReportContent wide = sample();
    // U+00A0 is the first character after the C1 controls, and \xF4\x8F\xBF\xBF is U+10FFFF, the
    // last one of Unicode.
    wide.rings.appendLine("\xC2\xA0é € \xF0\x9D\x84\x9E \xF4\x8F\xBF\xBF");
    expectSameContent(parseReportFile(reportFileBytes(wide), "x.rapport"), wide);

    // Overlong, surrogate, truncated and beyond U+10FFFF forms are not.
    const std::string refused[] = {std::string(kMaxReportLineBytes + 1, '9'), "a\tb", "\x80",
                                   "\xC2\x9F", std::string(1, '\0'), "\xC0\xAF", "\xED\xA0\x80",
                                   "a\xE2\x82", "\xF4\x90\x80\x80"};
    for (const std::string& line : refused) {
        ReportContent content = sample();
        content.rings.appendLine(line);
        // Prints the length, as the text itself may not be printable.
        EXPECT_THROW(reportFileBytes(content), Error) << line.size();
        // Starts again from a good sample, so that the caption alone is the cause of the second
        // refusal.
        content = sample();
        content.labels[2] = line;
        EXPECT_THROW(reportFileBytes(content), Error) << line.size();
    }
}

std::string withCrLf(std::string_view lf)
{
    std::string out;
    for (const char c : lf) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

TEST(ReportFile, LineEndsTurnedIntoCrLfAreRead)
{
    // The checksum inside was computed over bare line feeds and is not updated here, so the reader
    // must count each CR LF as a single line feed when it checks.
    const std::string crlf = withCrLf(reportFileBytes(sample()));
    expectSameContent(parseReportFile(crlf, "x.rapport"), sample());

    // The checksum still guards the lines, and the line ends must be all of one kind.
    std::string changed = crlf;
    changed.replace(changed.find("13,00"), 5, "14,00");
    EXPECT_EQ(messageOf(changed), "Le rapport \"essai.rapport\" est endommagé (somme de "
                                  "contrôle fausse) ; il n'a pas été ouvert");
    std::string mixed = crlf;
    // Takes away just the carriage return, leaving one bare line feed among the CR LF ends.
    mixed.erase(mixed.find("\r\nTotal"), 1);
    EXPECT_EQ(messageOf(mixed), "Le rapport \"essai.rapport\" est endommagé (fins de ligne "
                                "mêlées) ; il n'a pas été ouvert");
    // The same fault on the very last line: the checksum line must end like the others.
    EXPECT_EQ(messageOf(crlf.substr(0, crlf.size() - 2) + "\n"),
              "Le rapport \"essai.rapport\" est endommagé (fins de ligne mêlées) ; il n'a pas "
              "été ouvert");
}

TEST(ReportFile, Crc32IsTheIeeeOne)
{
    // 0xCBF43926 is the published check value of CRC-32 for these nine digits. It pins the
    // polynomial, bit order and final inversion together.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

TEST(ReportFile, MissingFileGivesAFrenchErrorWithItsPath)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "cercles-absent-1234.rapport").string();
    // The name is fixed, so a file left there by something else would spoil the test. Removing one
    // that does not exist is not an error.
    std::filesystem::remove(path);
    try {
        readReportFile(path);
        // Reached only if nothing was thrown: without it, a successful read would pass unnoticed.
        FAIL() << "opened a missing file";
    } catch (const Error& error) {
        // Compares the start only, up to the full stop after the path; the reason that follows is
        // left open.
        EXPECT_EQ(std::string(error.what()).rfind("Impossible d'ouvrir le fichier \"" + path +
                                                      "\". ",
                                                  0),
                  0u)
            << error.what();
    }
}

// Files in a scratch folder of the test's own.
class ReportFileOnDisk : public cercles::testing::ScratchFolderTest {
protected:
    ReportFileOnDisk() : ScratchFolderTest("cercles-reportfile-") {}

    // Like messageOf(), but through the file on disk, so that it also sees the errors made before
    // any byte is parsed.
    std::string messageReading(const std::string& file) const
    {
        try {
            readReportFile(file);
        } catch (const Error& error) {
            return error.what();
        }
        return "(accepted)";
    }
};

TEST_F(ReportFileOnDisk, OnlyRegularFilesAreReadAndNothingHangs)
{
    // No one opens the other end of this pipe, so a plain blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(path("tube.rapport").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", path("zero.rapport"));
    std::filesystem::create_directory(path("dossier.rapport"));
    // A link is judged by what it leads to: the message must speak of the pipe, though it names
    // the link's own path.
    std::filesystem::create_symlink(path("tube.rapport"), path("lien.rapport"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"tube.rapport", "C'est un tube, pas un fichier"},
        {"lien.rapport", "C'est un tube, pas un fichier"},
        {"zero.rapport", "C'est un périphérique, pas un fichier"},
        {"dossier.rapport", "C'est un dossier, pas un fichier"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageReading(path(c.name)),
                  "Impossible d'ouvrir le fichier \"" + path(c.name) + "\". " + c.reason)
            << c.name;
}

TEST_F(ReportFileOnDisk, AHugeFileIsRefusedUnread)
{
    // Sparse: it takes no room on the disk.
    const std::string huge = path("disque.rapport");
    {
        std::ofstream out(huge, std::ios::binary);
        // The file starts as a good report, so its size is the only thing the message can be
        // about.
        out << reportFileBytes(sample());
    }
    // One byte over the limit. The size has to be looked at before reading, as the file would
    // otherwise give over 1024 MiB of zeros.
    std::filesystem::resize_file(huge, std::uintmax_t{kMaxReportFileBytes} + 1);
    EXPECT_EQ(messageReading(huge), "Le fichier \"disque.rapport\" est trop grand pour être un "
                                    "rapport de Cercles (plus de 1024 Mio)");
}

TEST_F(ReportFileOnDisk, DamageOnDiskIsReportedByName)
{
    // Errors in the content name the file without its folder, unlike the errors on opening, which
    // give the whole path. The two files with 100000 bytes of filler must be refused on their
    // first line, before the filler is judged as text.
    const std::string good = reportFileBytes(sample());
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"vide.rapport", "", "Le fichier \"vide.rapport\" n'est pas un rapport de Cercles"},
        {"coupe.rapport", good.substr(0, good.size() / 2),
         "Le rapport \"coupe.rapport\" est endommagé (fin de fichier inattendue) ; il n'a pas "
         "été ouvert"},
        {"image.rapport", "\x89PNG\r\n\x1a\n" + std::string(100000, '\0'),
         "Le fichier \"image.rapport\" n'est pas un rapport de Cercles"},
        {"nouveau.rapport", "CERCLES-RAPPORT 99999999999\n" + std::string(100000, 'x'),
         "Le rapport \"nouveau.rapport\" est au format 99999999999, que cette version de "
         "Cercles ne sait pas lire"},
        {"crlf.rapport", withCrLf(good), "(accepted)"},
    };
    for (const auto& c : cases) {
        {
            // The inner block closes the stream, so all the bytes are in the file before it is
            // read back.
            std::ofstream out(path(c.name), std::ios::binary);
            out << c.bytes;
        }
        EXPECT_EQ(messageReading(path(c.name)), c.message) << c.name;
    }
}

TEST(ReportFile, ReadsWhatWasWrittenToDisk)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "cercles-report-file-test.rapport").string();
    {
        // Binary mode keeps the line ends as written. The stream is closed by the end of the
        // block, before the file is read.
        std::ofstream out(path, std::ios::binary);
        out << reportFileBytes(sample());
    }
    expectSameContent(readReportFile(path), sample());
    std::filesystem::remove(path);
}

} // namespace
