#include "report/fontmeasure.h"
#include "report/lineshaper.h"
#include "report/reportlayout.h"
#include "report/reportrenderer.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace cercles;
using namespace cercles::report;

constexpr double kDotsPerMm = 10; // 254 dpi

struct Ink {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    bool any() const { return right >= 0; }
};

// The dark pixels' bounds inside a rectangle given in millimetres.
Ink inkIn(const QImage& image, double leftMm, double topMm, double rightMm, double bottomMm)
{
    Ink ink;
    for (int y = int(topMm * kDotsPerMm); y < int(bottomMm * kDotsPerMm); ++y)
        for (int x = int(leftMm * kDotsPerMm); x < int(rightMm * kDotsPerMm); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

QImage rendered(const ReportContent& content, const ReportLayout& layout, std::size_t page)
{
    QImage image(int(210 * kDotsPerMm), int(297 * kDotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(kDotsPerMm * 1000));
    image.setDotsPerMeterY(int(kDotsPerMm * 1000));
    image.fill(Qt::black);
    QPainter painter(&image);
    renderPage(painter, content, layout, page, kDotsPerMm, true);
    return image;
}

TEST(ReportRenderer, PutsTheTextsAtTheirPlacesInsideTheMargins)
{
    ReportContent content;
    content.labels = {"Diam.ext.=200", "Diam.trous=12", "Espace=1"};
    content.rings.appendLine("Total= 173");
    for (int i = 0; i < 100; ++i)
        content.coordinates.appendLine("1     1     13,00      0,00");
    const FontMeasure measure(254);
    const ReportLayout layout = layOutReport(content, measure);
    const QImage page = rendered(content, layout, 0);
    const double line = measure.lineHeightMm();

    // Nothing in the margins; the paper is white.
    EXPECT_FALSE(inkIn(page, 0, 0, 210, 10).any());
    EXPECT_FALSE(inkIn(page, 0, 0, 10, 297).any());
    EXPECT_FALSE(inkIn(page, 0, 287, 210, 297).any());
    EXPECT_FALSE(inkIn(page, 200, 0, 210, 297).any());

    // Each label starts at its left edge, within its line below the band's top.
    for (const double left : {12.12, 39.63, 69.27}) {
        const Ink label = inkIn(page, left - 1, 10, left + 8, 17.14);
        ASSERT_TRUE(label.any()) << left;
        EXPECT_NEAR(label.left / kDotsPerMm, left, 0.4) << left;
        EXPECT_GE(label.top / kDotsPerMm, 12.12);
        EXPECT_LE(label.bottom / kDotsPerMm, 12.12 + line);
    }
    // Nothing in the detail strip; the ring table's line starts 4.23 mm in.
    EXPECT_FALSE(inkIn(page, 10, 17.14, 200, 19.26 + 2.12).any());
    const Ink ring = inkIn(page, 10, 21.38, 100, 21.38 + line);
    ASSERT_TRUE(ring.any());
    EXPECT_NEAR(ring.left / kDotsPerMm, 14.23, 0.4);

    // The second page repeats the header and goes on with the table.
    const QImage second = rendered(content, layout, 1);
    EXPECT_TRUE(inkIn(second, 12, 12.12, 30, 12.12 + line).any());
    EXPECT_TRUE(inkIn(second, 14, 19.26, 60, 19.26 + line).any());
}

// Lines that a glyph-run shortcut could get wrong: kerning and ligature candidates, repeated
// digits, Latin-1 signs, blanks at both ends, a tab, a soft hyphen, characters from other
// scripts and from a fallback font, and the tables' own lines.
ReportContent awkwardContent()
{
    ReportContent content;
    content.labels = {"Diam.ext.=2006", "Diam.trous=12,5", "Espace=1E-5"};
    for (const char* line :
         {"           C      Diam.   Nbr   Angle", "Cercle 0         0       1      0 ",
          "Cercle 12   52,00   72   5,00°", "Total= 786718", "AVATAR To Wa Yo LT 11 111 1.1",
          "fi fl ffi ffl office", "  leading and trailing  ", "a", " ", "tab\there",
          "soft\u00adhyphen", "\u00a0non\u00a0breaking\u00a0", "«éàçù» ±½ µ ×÷ ÿ",
          "Ωμέγα ΑΒΓ", "пример", "\u2013 \u2014 \u20ac \u2026", "\U0001F600 smile"})
        content.rings.appendLine(line);
    for (int i = 0; i < 150; ++i)
        content.coordinates.appendLine(std::to_string(i % 13) + "     " + std::to_string(i) +
                                       "     -" + std::to_string(1000 - i) + ",25      " +
                                       std::to_string(i * 7) + ",00");
    return content;
}

QImage blankPage(double dotsPerMm)
{
    QImage image(int(210 * dotsPerMm), int(297 * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dotsPerMm * 1000));
    image.setDotsPerMeterY(int(dotsPerMm * 1000));
    image.fill(Qt::black);
    return image;
}

TEST(LineShaper, TakesTheShortcutForPrintableLatin1Only)
{
    QImage device = blankPage(10);
    QPainter painter(&device);
    painter.setFont(reportFont());
    LineShaper shaper(painter.font(), &device);
    const struct {
        const char* line;
        bool glyphRun;
    } cases[] = {
        {"Cercle 12   52,00   72   5,00°", true}, {"6     10     0.51      11.99", true},
        {"Total= 786718", true},                   {"  «éàçù» ±½ ÿ  ", true},
        {"tab\there", false},                      {"soft\u00adhyphen", false},
        {"Ωμέγα", false},                           {"\u20ac 12", false},
        {"\U0001F600 smile", false},                {"line\nbreak", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shaper.drawsAsGlyphRun(c.line), c.glyphRun) << c.line;
}

TEST(PageRenderer, DrawsEveryPixelAsDrawTextDoes)
{
    const ReportContent content = awkwardContent();
    // A whole and a fractional scale, so that glyphs fall between pixels too.
    for (const double dotsPerMm : {10.0, 7.37}) {
        const ReportLayout layout =
            layOutReport(content, FontMeasure(int(dotsPerMm * 25.4 + 0.5)));
        ASSERT_GE(layout.pages.size(), 2u);
        for (std::size_t page = 0; page < 2; ++page) {
            QImage reference = blankPage(dotsPerMm);
            {
                QPainter painter(&reference);
                renderPage(painter, content, layout, page, dotsPerMm, true);
            }
            QImage image = blankPage(dotsPerMm);
            {
                // Page 1 is drawn by a renderer that has already drawn page 0 (the paper is
                // filled white again in between), as in a long print.
                QPainter painter(&image);
                PageRenderer renderer(painter, dotsPerMm);
                if (page == 1)
                    renderer.render(content, layout, 0, true);
                renderer.render(content, layout, page, true);
            }
            EXPECT_TRUE(image == reference) << "page " << page << " at " << dotsPerMm;
            QImage paper = blankPage(dotsPerMm);
            paper.fill(Qt::white);
            EXPECT_FALSE(image == paper) << "page " << page << " at " << dotsPerMm;
        }
    }
}

// A PDF without its creation time, which is all that may differ between two runs.
std::string pdfOf(const ReportContent& content, const ReportLayout& layout, bool cached)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kReferenceDotsPerInch);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter(&writer);
        const double dotsPerMm = writer.resolution() / 25.4;
        PageRenderer renderer(painter, dotsPerMm);
        for (std::size_t page = 0; page < layout.pages.size(); ++page) {
            if (page > 0)
                writer.newPage();
            if (cached)
                renderer.render(content, layout, page, false);
            else
                renderPage(painter, content, layout, page, dotsPerMm, false);
        }
    }
    std::string pdf = buffer.data().toStdString();
    const std::size_t date = pdf.find("/CreationDate (");
    if (date != std::string::npos)
        pdf.erase(date, pdf.find(')', date) + 1 - date);
    return pdf;
}

TEST(PageRenderer, WritesThePdfByteForByteAsDrawTextDoes)
{
    const ReportContent content = awkwardContent();
    const ReportLayout layout = layOutReport(content, FontMeasure());
    const std::string reference = pdfOf(content, layout, false);
    const std::string cached = pdfOf(content, layout, true);
    ASSERT_NE(reference.find("/FontFile2"), std::string::npos);
    EXPECT_EQ(cached.size(), reference.size());
    EXPECT_TRUE(cached == reference); // not EXPECT_EQ: a mismatch would print megabytes
}

} // namespace
