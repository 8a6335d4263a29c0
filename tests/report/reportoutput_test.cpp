/*
 * Checks the finished output of a report: the format picked from a path, the bytes of the PDF, the
 * pages painted for a print range, and the files written to disk. Expected page counts come from
 * running the same layout with the real font, not from fixed numbers. Results are judged by
 * searching the raw bytes for markers, or by reading the saved report back.
 */
#include "report/fontmeasure.h"
#include "report/reportfile.h"
#include "report/reportoutput.h"
#include "report/reportprinting.h"

#include "engine/error.h"
#include "support/readfile.h"
#include "support/scratchfolder.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace cercles;
using namespace cercles::report;

// The ring table has a single line, so the coordinate count alone decides how many pages there
// are.
ReportContent longContent(std::size_t coordinateLines)
{
    ReportContent content;
    content.labels = {"Diam.ext.=200", "Diam.trous=12", "Espace=1"};
    content.rings.appendLine("Total= 0");
    for (std::size_t i = 0; i < coordinateLines; ++i)
        content.coordinates.appendLine("1     " + std::to_string(i + 1) + "     13.00      0.00");
    return content;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// What counts is the text after the last dot of the file name: "a.pdf.bak" and a bare "pdf" have
// no format, and the dot in the folder "dir.x" does not disturb.
TEST(ReportFormat, ChosenByTheExtensionWhateverItsCase)
{
    const struct {
        const char* path;
        std::optional<ReportFormat> format;
    } cases[] = {
        {"a.pdf", ReportFormat::Pdf},        {"dir.x/A.PDF", ReportFormat::Pdf},
        {"a.txt", ReportFormat::Text},       {"a.csv", ReportFormat::Csv},
        {"a.html", ReportFormat::Html},      {"a.htm", ReportFormat::Html},
        {"a.rapport", ReportFormat::Saved},  {"a.doc", std::nullopt},
        {"pdf", std::nullopt},               {"a.pdf.bak", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatForPath(c.path), c.format) << c.path;
}

TEST(ReportPdf, IsAnA4DocumentWithOnePageALaidOutPageAndRealText)
{
    const ReportContent content = longContent(300);
    const std::string pdf = reportBytes(content, ReportFormat::Pdf);
    const std::size_t pages = layOutReport(content, FontMeasure()).pages.size();
    ASSERT_GE(pages, 2u);
    // rfind with start position 0 can match at the very beginning or not at all, which makes it a
    // prefix test.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The line break belongs to the search text: without it the "/Type /Pages" node of the page
    // tree would be counted as well.
    EXPECT_EQ(occurrences(pdf, "/Type /Page\n"), pages);
    // A4 at 72 points to the inch.
    EXPECT_NE(pdf.find("/MediaBox [0 0 595"), std::string::npos);
    // The font is embedded: the text is text, not outlines.
    EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
}

TEST(PaintReport, PrintsTheChosenPagesTheChosenNumberOfTimes)
{
    const ReportContent content = longContent(300);
    const ReportLayout layout = layOutReport(content, FontMeasure());
    ASSERT_GE(layout.pages.size(), 4u);
    // Page numbers are zero-based and the last one is included: pages 1 to 2 in 2 copies give 4. A
    // last page beyond the end, such as 99 or SIZE_MAX, stops at the final page.
    const struct {
        std::size_t first;
        std::size_t last;
        int copies;
        std::size_t pages;
    } cases[] = {{0, SIZE_MAX, 1, layout.pages.size()}, {1, 2, 2, 4}, {3, 3, 1, 1},
                 {2, 99, 1, layout.pages.size() - 2}};
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The inner block destroys the writer before the buffer is read, so the PDF is
            // complete when its pages are counted.
            QPdfWriter writer(&buffer);
            // The writer gets no margins of its own because the layout's positions already include
            // them.
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
            paintReport(writer, content, layout, c.first, c.last, c.copies);
        }
        const std::string pdf = buffer.data().toStdString();
        EXPECT_EQ(occurrences(pdf, "/Type /Page\n"), c.pages) << c.first << ".." << c.last;
    }
}

// The base class supplies the folder the tests write into.
class WriteReport : public cercles::testing::ScratchFolderTest {
protected:
    WriteReport() : ScratchFolderTest("cercles-writereport-") {}
};

TEST_F(WriteReport, WritesEachFormatByItsExtension)
{
    const std::filesystem::path& dir = folder;
    const ReportContent content = longContent(3);

    writeReport((dir / "r.txt").string(), content);
    // The text file separates labels with two blanks and ends lines with \n, while the CSV uses
    // commas and \r\n.
    EXPECT_EQ(cercles::testing::readFile(dir / "r.txt").rfind("Diam.ext.=200  Diam.trous=12  Espace=1\n", 0), 0u);
    writeReport((dir / "r.csv").string(), content);
    EXPECT_EQ(cercles::testing::readFile(dir / "r.csv").rfind("Diam.ext.=200,Diam.trous=12,Espace=1\r\n", 0), 0u);
    writeReport((dir / "r.html").string(), content);
    EXPECT_EQ(cercles::testing::readFile(dir / "r.html").rfind("<!DOCTYPE html>", 0), 0u);
    writeReport((dir / "r.pdf").string(), content);
    EXPECT_EQ(cercles::testing::readFile(dir / "r.pdf").rfind("%PDF-", 0), 0u);
    writeReport((dir / "r.rapport").string(), content);
    // The saved format is the one that can be loaded again, so it is checked by its content: 3
    // lines in, 3 lines out.
    EXPECT_EQ(readReportFile((dir / "r.rapport").string()).coordinates.size(), 3u);
}

// The format must be settled before the file is created; otherwise the refusal would leave an
// empty file behind.
TEST_F(WriteReport, UnknownExtensionWritesNothing)
{
    const std::filesystem::path path = folder / "cercles-writereport.doc";
    EXPECT_THROW(writeReport(path.string(), longContent(1)), Error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
