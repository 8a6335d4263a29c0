/*
 * Checks the text, CSV and HTML forms of a report against the page layout they are made from. Each
 * test builds content with commaContent(), lays it out with a font measure of fixed sizes, and
 * passes both content and layout to the export. The same layout decides the pages in all three
 * formats, which is why the tests compare counts of headers and sections with its number of pages.
 * Short contents are compared in full, long ones by counting pieces of text.
 */
#include "fixedmeasure.h"

#include "report/reportexports.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace cercles;
using namespace cercles::report;

// Only the second caption holds a comma, which lets the CSV test see quoted and unquoted fields in
// one record. There are always two ring lines; the coordinate lines are numbered from 1, so any of
// them can be found by its number.
ReportContent commaContent(std::size_t coordinateLines)
{
    ReportContent content;
    content.labels = {"Diam.ext.=200", "Diam.trous=12,5", "Espace=1"};
    content.rings.appendLine("Cercle 1   26,00   6   60,00°");
    content.rings.appendLine("Total= 6");
    for (std::size_t i = 0; i < coordinateLines; ++i)
        content.coordinates.appendLine("1     " + std::to_string(i + 1) + "     13,00      0,00");
    return content;
}

std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    // The search resumes one character after each match, so overlapping matches would count too.
    // `what` must not be empty, as an empty text is found at every position.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(ReportText, HoldsThePrintedLinesPageByPage)
{
    const ReportContent content = commaContent(2);
    const std::string text = reportText(content, layOutReport(content, FixedMeasure(4.0)));
    // A blank line separates the header from the rings and the rings from the coordinates, and a
    // full line break ends the last line.
    EXPECT_EQ(text, "Diam.ext.=200  Diam.trous=12,5  Espace=1\n"
                    "\n"
                    "Cercle 1   26,00   6   60,00°\n"
                    "Total= 6\n"
                    "\n"
                    "1     1     13,00      0,00\n"
                    "1     2     13,00      0,00\n");
}

TEST(ReportText, EveryPageStartsWithAFormFeedAndTheHeaderAgain)
{
    const ReportContent content = commaContent(150);
    const ReportLayout layout = layOutReport(content, FixedMeasure(4.0));
    ASSERT_EQ(layout.pages.size(), 3u);
    const std::string text = reportText(content, layout);
    // Three pages give two form feeds: they stand between pages, and the first page has none
    // before it.
    EXPECT_EQ(occurrences(text, "\f"), 2u);
    // Here a coordinate line follows the header directly, so the rings are not repeated on the
    // later pages.
    EXPECT_EQ(occurrences(text, "\fDiam.ext.=200  Diam.trous=12,5  Espace=1\n\n1     "), 2u);
    EXPECT_EQ(occurrences(text, "Diam.ext.=200"), 3u);
    // The five blanks on each side of the number keep 1 from matching inside 11 or 21. Finding
    // each number once shows that no line is lost or doubled at a page break.
    for (std::size_t i = 1; i <= 150; ++i)
        EXPECT_EQ(occurrences(text, "     " + std::to_string(i) + "     13,00"), 1u) << i;
}

TEST(ReportCsv, OneRecordAPrintedLineWithCommaDecimalsQuoted)
{
    const ReportContent content = commaContent(1);
    const std::string csv = reportCsv(content, layOutReport(content, FixedMeasure(4.0)));
    // Only fields with a comma are quoted, so "Total= 6" stays bare. The blank lines of the text
    // format have no record here.
    EXPECT_EQ(csv, "Diam.ext.=200,\"Diam.trous=12,5\",Espace=1\r\n"
                   "\"Cercle 1   26,00   6   60,00°\"\r\n"
                   "Total= 6\r\n"
                   "\"1     1     13,00      0,00\"\r\n");
}

TEST(ReportCsv, RepeatsTheHeaderRecordOnEveryPage)
{
    const ReportContent content = commaContent(150);
    const ReportLayout layout = layOutReport(content, FixedMeasure(4.0));
    const std::string csv = reportCsv(content, layout);
    EXPECT_EQ(occurrences(csv, "Diam.ext.=200,"), layout.pages.size());
    // One header record a page, two ring lines and 150 coordinate lines: 3 + 2 + 150 = 155 line
    // ends for three pages.
    EXPECT_EQ(occurrences(csv, "\r\n"), layout.pages.size() + 2 + 150);
}

TEST(ReportHtml, IsAStandaloneEscapedUtf8Page)
{
    ReportContent content = commaContent(1);
    // Holds each of the characters <, >, & and the double quote, which must all come out as
    // entities.
    content.labels[2] = "Espace=<1> & \"2\"";
    // An empty line must survive as an empty line inside the <pre> block. The line after it tries
    // to close the block early.
    content.coordinates.appendLine("");
    content.coordinates.appendLine("</pre><script>x</script>");
    const std::string html = reportHtml(content, layOutReport(content, FixedMeasure(4.0)));

    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<span>Diam.ext.=200</span><span>Diam.trous=12,5</span>"
                        "<span>Espace=&lt;1&gt; &amp; &quot;2&quot;</span>"),
              std::string::npos);
    EXPECT_NE(html.find("<pre class=\"anneaux\">\nCercle 1   26,00   6   60,00°\nTotal= 6</pre>"),
              std::string::npos);
    EXPECT_NE(html.find("<pre class=\"coordonnees\">\n1     1     13,00      0,00\n\n"
                        "&lt;/pre&gt;&lt;script&gt;x&lt;/script&gt;</pre>"),
              std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("</html>\n"), std::string::npos);
}

TEST(ReportHtml, HasOneSectionAPrintedPage)
{
    const ReportContent content = commaContent(150);
    const ReportLayout layout = layOutReport(content, FixedMeasure(4.0));
    const std::string html = reportHtml(content, layout);
    // The tag is searched for without its closing bracket, so further attributes on a section do
    // not upset the count.
    EXPECT_EQ(occurrences(html, "<section class=\"page\""), layout.pages.size());
    EXPECT_EQ(occurrences(html, "13,00      0,00"), 150u);
}

} // namespace
