#include "report/fontmeasure.h"
#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportprinting.h"
#include "report/reportrenderer.h"
#include "report/textpdfwriter.h"

#include "support/readfile.h"
#include "support/scratchfolder.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace cercles;
using namespace cercles::report;
namespace fs = std::filesystem;

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kPageHeightPt = 297 * kPointsPerMm;

// Lines of the shapes the tables print, with the pairs Liberation Sans kerns (space and A,
// "Av"), accents and the degree sign, and the PDF string delimiters.
ReportContent sampleContent(std::size_t coordinateLines)
{
    ReportContent content;
    content.labels = {"Diam.ext.=200", "Diam.trous=12,5", "Espace=1"};
    content.rings.appendLine("           C      Diam.   Nbr   Angle");
    content.rings.appendLine("Cercle 1   26,00   6   60,00°");
    content.rings.appendLine("Total= 173");
    content.coordinates.appendLine("C     N        X            Y");
    content.coordinates.appendLine("Écart (à vérifier) \\ « AVAVA Tj » µ±×");
    for (std::size_t i = 0; i < coordinateLines; ++i)
        content.coordinates.appendLine(std::to_string(i % 7 + 1) + "     " +
                                       std::to_string(i + 1) + "     -123,45      67,89");
    return content;
}

std::string textPdf(const ReportContent& content, const ReportLayout& layout, bool compressed)
{
    std::string pdf;
    const std::optional<bool> complete =
        writeTextPdf([&](std::string_view bytes) { pdf.append(bytes); }, content, layout, {},
                     compressed);
    EXPECT_EQ(complete, std::optional<bool>(true));
    return pdf;
}

std::string latin1ToUtf8(std::string_view latin1)
{
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()))
        .toStdString();
}

// One text placement of a content stream: the Tm origin, the text, and each glyph's offset
// from the origin as a viewer adds it up from the Widths and the TJ numbers.
struct Shown {
    double x = 0;
    double y = 0;
    std::string text; // UTF-8
    std::vector<double> glyphX;
};

struct Document {
    std::vector<std::vector<Shown>> pages;
    std::vector<double> widths; // codes 32..255
    double fontSize = 0;
};

std::vector<double> numbersAfter(const std::string& pdf, const std::string& key)
{
    const std::size_t start = pdf.find(key);
    EXPECT_NE(start, std::string::npos) << key;
    const std::size_t end = pdf.find(']', start);
    std::istringstream in(pdf.substr(start + key.size(), end - start - key.size()));
    std::vector<double> numbers;
    for (double n; in >> n;)
        numbers.push_back(n);
    return numbers;
}

// Reads the uncompressed content streams this writer makes: "1 0 0 1 x y Tm" then one Tj or
// TJ a line, between BT and ET.
Document parse(const std::string& pdf)
{
    Document document;
    document.widths = numbersAfter(pdf, "/Widths [");
    EXPECT_EQ(document.widths.size(), 224u);
    for (std::size_t at = pdf.find("stream\n"); at != std::string::npos;
         at = pdf.find("stream\n", at + 1)) {
        const std::size_t begin = at + 7;
        if (pdf.compare(begin, 3, "BT\n") != 0)
            continue;
        const std::string stream = pdf.substr(begin, pdf.find("\nendstream", begin) - begin);
        std::vector<Shown>& page = document.pages.emplace_back();
        std::vector<double> operands;
        std::string latin1;
        std::vector<double> glyphX;
        double pen = 0;
        for (std::size_t i = 0; i < stream.size();) {
            const char c = stream[i];
            if (c == ' ' || c == '\n' || c == '[' || c == ']') {
                ++i;
            } else if (c == '(') {
                for (++i; stream[i] != ')'; ++i) {
                    if (stream[i] == '\\')
                        ++i;
                    const auto code = static_cast<unsigned char>(stream[i]);
                    glyphX.push_back(pen);
                    latin1.push_back(static_cast<char>(code));
                    pen += document.widths.at(code - 32) / 1000 * document.fontSize;
                }
                ++i;
            } else if (c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
                std::size_t used = 0;
                const double number = std::stod(stream.substr(i), &used);
                if (!latin1.empty())
                    pen -= number / 1000 * document.fontSize;
                else
                    operands.push_back(number);
                i += used;
            } else {
                std::size_t end = i;
                while (end < stream.size() && stream[end] != ' ' && stream[end] != '\n')
                    ++end;
                const std::string op = stream.substr(i, end - i);
                i = end;
                if (op == "Tf") {
                    document.fontSize = operands.back();
                } else if (op == "Tm") {
                    EXPECT_EQ(operands.size(), 6u);
                    page.push_back({operands[4], operands[5], {}, {}});
                } else if (op == "Tj" || op == "TJ") {
                    EXPECT_FALSE(page.empty());
                    page.back().text = latin1ToUtf8(latin1);
                    page.back().glyphX = glyphX;
                    latin1.clear();
                    glyphX.clear();
                    pen = 0;
                } else if (op != "BT" && op != "ET" && op[0] != '/') {
                    ADD_FAILURE() << "unexpected operator " << op;
                }
                if (op[0] != '/')
                    operands.clear();
            }
        }
    }
    return document;
}

// What the layout puts on a page, in printing order, with each text's place in millimetres.
struct Placed {
    double leftMm;
    double topMm;
    std::string text;
};

std::vector<Placed> placedOn(const ReportContent& content, const ReportLayout& layout,
                             std::size_t pageIndex)
{
    const PageLayout& page = layout.pages[pageIndex];
    std::vector<Placed> placed;
    const double labelTop = page.headerTopMm + (layout.labelTopMm - 10.0);
    for (std::size_t i = 0; i < 3; ++i)
        placed.push_back({layout.labelLeftMm[i], labelTop, content.labels[i]});
    for (const TableSlice& slice : page.slices)
        for (std::size_t i = 0; i < slice.lineCount; ++i) {
            const std::string_view line = content.table(slice.table).line(slice.firstLine + i);
            if (!line.empty())
                placed.push_back({layout.memoLeftMm, layout.lineTopMm(slice, i), std::string(line)});
        }
    return placed;
}

// A row of pdffonts: name, type (one word or two), encoding, emb, sub, uni, object, generation.
struct FontRow {
    std::string name;
    std::string type;
    std::string encoding;
    std::string embedded;
};

std::vector<FontRow> fontsOf(const std::string& listing)
{
    std::vector<FontRow> fonts;
    std::istringstream lines(listing);
    std::string line;
    std::getline(lines, line); // the heading
    std::getline(lines, line); // its rule
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string field; in >> field;)
            fields.push_back(field);
        if (fields.size() < 8)
            continue;
        const std::size_t n = fields.size();
        std::string type = fields[1];
        for (std::size_t i = 2; i + 6 < n; ++i)
            type += " " + fields[i];
        fonts.push_back({fields[0], type, fields[n - 6], fields[n - 5]});
    }
    return fonts;
}

class TextPdf : public cercles::testing::ScratchFolderTest {
protected:
    TextPdf() : ScratchFolderTest("cercles-textpdf-") {}

    // Runs a command in the folder, standard output into a file, and returns that output;
    // the exit status goes to `status`.
    std::string run(const std::string& command, int* status = nullptr) const
    {
        const fs::path out = folder / "stdout";
        const int result = std::system(("cd '" + folder.string() + "' && " + command + " >'" +
                                        out.string() + "' 2>&1")
                                           .c_str());
        if (status)
            *status = result;
        return cercles::testing::readFile(out);
    }

    bool have(const char* tool) const
    {
        return std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) == 0;
    }
};

TEST_F(TextPdf, IsAValidA4DocumentWithThePagesOfTheLayoutAndItsFontEmbedded)
{
    if (!have("qpdf") || !have("pdfinfo") || !have("pdffonts"))
        GTEST_SKIP() << "qpdf and poppler-utils are needed";
    const ReportContent content = sampleContent(300);
    const ReportLayout layout = layOutReport(content, FontMeasure());
    ASSERT_GE(layout.pages.size(), 4u);
    ASSERT_TRUE(writeReport((folder / "r.pdf").string(), content));

    int status = 0;
    const std::string check = run("qpdf --check r.pdf", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;

    const std::string info = run("pdfinfo r.pdf");
    EXPECT_NE(info.find("Pages:           " + std::to_string(layout.pages.size()) + "\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Impression"), std::string::npos) << info;

    // One font, a TrueType font with WinAnsiEncoding, embedded.
    const std::vector<FontRow> fonts = fontsOf(run("pdffonts r.pdf"));
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].type, "TrueType");
    EXPECT_EQ(fonts[0].encoding, "WinAnsi");
    EXPECT_EQ(fonts[0].embedded, "yes");
    EXPECT_TRUE(fonts[0].name == "LiberationSans" || fonts[0].name == "ArialMT") << fonts[0].name;
}

TEST_F(TextPdf, PutsEveryLineAtItsLayoutPlaceAndEachGlyphWhereQtDrawsIt)
{
    const ReportContent content = sampleContent(120);
    const ReportLayout layout = layOutReport(content, FontMeasure());
    const Document document = parse(textPdf(content, layout, false));
    ASSERT_EQ(document.pages.size(), layout.pages.size());
    EXPECT_NEAR(document.fontSize, 10.0, 0.05);

    // Qt's own glyph positions for a line, drawn as drawText would at the layout's resolution.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(static_cast<int>(kReferenceDotsPerInch / 0.0254 + 0.5));
    device.setDotsPerMeterY(device.dotsPerMeterX());
    const auto qtGlyphX = [&](const std::string& utf8) {
        QTextLayout text(QString::fromStdString(utf8), reportFont(), &device);
        text.beginLayout();
        text.createLine();
        text.endLayout();
        std::vector<double> x;
        for (const QGlyphRun& run : text.glyphRuns())
            for (const QPointF& position : run.positions())
                x.push_back(position.x() * 72 / kReferenceDotsPerInch);
        return x;
    };

    std::optional<double> ascentMm;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const std::vector<Placed> expected = placedOn(content, layout, p);
        const std::vector<Shown>& shown = document.pages[p];
        ASSERT_EQ(shown.size(), expected.size()) << "page " << p;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(p) + ", " + expected[i].text);
            EXPECT_EQ(shown[i].text, expected[i].text);
            EXPECT_NEAR(shown[i].x / kPointsPerMm, expected[i].leftMm, 0.001);
            // Every baseline lies the font's ascent below its line's top.
            const double baselineMm = (kPageHeightPt - shown[i].y) / kPointsPerMm;
            if (!ascentMm)
                ascentMm = baselineMm - expected[i].topMm;
            EXPECT_NEAR(baselineMm - expected[i].topMm, *ascentMm, 0.001);

            const std::vector<double> qt = qtGlyphX(expected[i].text);
            ASSERT_EQ(shown[i].glyphX.size(), qt.size());
            for (std::size_t g = 0; g < qt.size(); ++g)
                EXPECT_NEAR(shown[i].glyphX[g], qt[g], 0.006) << "glyph " << g;
        }
    }
    // Liberation Sans's ascent, 0.905 of the 10 pt size.
    ASSERT_TRUE(ascentMm);
    EXPECT_NEAR(*ascentMm, 0.905 * 10 / kPointsPerMm, 0.05);
}

TEST_F(TextPdf, GivesPdftotextEveryLineInOrderPageByPage)
{
    if (!have("pdftotext"))
        GTEST_SKIP() << "poppler-utils is needed";
    const ReportContent content = sampleContent(200);
    const ReportLayout layout = layOutReport(content, FontMeasure());
    ASSERT_TRUE(writeReport((folder / "r.pdf").string(), content));
    const std::string text = run("pdftotext -raw -enc UTF-8 r.pdf -");

    const auto words = [](const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        for (std::string word; in >> word;)
            out.push_back(word);
        return out;
    };
    std::size_t start = 0;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const std::size_t end = text.find('\f', start);
        ASSERT_NE(end, std::string::npos) << "page " << p;
        std::string expected;
        for (const Placed& placed : placedOn(content, layout, p))
            expected += placed.text + "\n";
        EXPECT_EQ(words(text.substr(start, end - start)), words(expected)) << "page " << p;
        start = end + 1;
    }
}

// A grey PGM as pdftoppm writes it.
QImage readPgm(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        in.read(reinterpret_cast<char*>(image.scanLine(y)), width);
    return image;
}

// The difference between two grey pages over the part both cover from their top-left corner,
// as a share of the ink `reference` holds; `shift` moves `image` that many pixels to the
// right first.
double difference(const QImage& image, const QImage& reference, int shift = 0)
{
    double sum = 0;
    double ink = 0;
    for (int y = 0; y < std::min(image.height(), reference.height()); ++y)
        for (int x = 0; x < std::min(image.width(), reference.width()); ++x) {
            const int from = x - shift;
            const int a = from >= 0 && from < image.width() ? qGray(image.pixel(from, y)) : 255;
            const int b = qGray(reference.pixel(x, y));
            sum += std::abs(a - b);
            ink += 255 - b;
        }
    return sum / ink;
}

TEST_F(TextPdf, RasterisesAsQtDrawsThePage)
{
    if (!have("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is needed";
    const ReportContent content = sampleContent(120);
    const ReportLayout layout = layOutReport(content, FontMeasure());
    ASSERT_TRUE(writeReport((folder / "ours.pdf").string(), content));
    {
        std::ofstream(folder / "qt.pdf", std::ios::binary) << paintedReportPdfBytes(content);
    }
    constexpr int kDpi = 150;
    const auto rasterised = [&](const std::string& name) {
        int status = 0;
        run("pdftoppm -gray -r " + std::to_string(kDpi) + " -f 1 -l 1 " + name + ".pdf " + name,
            &status);
        EXPECT_EQ(status, 0);
        return readPgm(folder / (name + "-1.pgm"));
    };
    const QImage ours = rasterised("ours");
    const QImage qtPdf = rasterised("qt");
    ASSERT_FALSE(ours.isNull());
    // Qt's page is A4 rounded to whole points, 595 x 842; ours is 595.276 x 841.89.
    ASSERT_LE(std::abs(ours.width() - qtPdf.width()) + std::abs(ours.height() - qtPdf.height()), 2);

    QImage drawn(ours.size(), QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(kDpi / 0.0254 + 0.5);
    drawn.setDotsPerMeterX(dotsPerMetre);
    drawn.setDotsPerMeterY(dotsPerMetre);
    drawn.fill(Qt::white); // the paper's last pixel column is only partly paper
    {
        QPainter painter(&drawn);
        renderPage(painter, content, layout, 0, kDpi / 25.4, true);
    }

    // Against Qt's own PDF of the page, through the same rasteriser: the glyphs are the same
    // outlines at the same places, give or take a few thousandths of a point, so what differs
    // is the anti-aliasing of edges that fall a hair apart (about 0.02 of the ink here), where
    // a page one pixel (0.17 mm) off leaves over 0.7.
    const double toQtPdf = difference(ours, qtPdf);
    EXPECT_LT(toQtPdf, 0.05);
    EXPECT_LT(toQtPdf * 10, difference(ours, qtPdf, 1)) << toQtPdf;

    // Against Qt's drawing on an image, which anti-aliases and places its pixels its own way
    // (either PDF through poppler differs from it by about 0.8 of the ink): the page is as
    // close to it as Qt's own PDF is.
    const double toDrawn = difference(ours, drawn);
    const double qtPdfToDrawn = difference(qtPdf, drawn);
    EXPECT_LT(toDrawn, qtPdfToDrawn * 1.05 + 0.01) << toDrawn << " " << qtPdfToDrawn;
}

TEST_F(TextPdf, LeavesTextBeyondLatin1ToQtsPdfEngine)
{
    ReportContent content = sampleContent(10);
    content.coordinates.appendLine("Ω 3,5 € 日本");
    const ReportLayout layout = layOutReport(content, FontMeasure());
    bool wrote = false;
    EXPECT_EQ(writeTextPdf([&](std::string_view) { wrote = true; }, content, layout),
              std::nullopt);
    EXPECT_FALSE(wrote);

    // The file is still written, by Qt, with the text whole.
    ASSERT_TRUE(writeReport((folder / "r.pdf").string(), content));
    if (!have("pdftotext") || !have("pdffonts"))
        GTEST_SKIP() << "poppler-utils is needed";
    const std::string text = run("pdftotext -enc UTF-8 r.pdf -");
    EXPECT_NE(text.find("Ω 3,5 €"), std::string::npos) << text;
    EXPECT_NE(text.find("Écart (à vérifier)"), std::string::npos) << text;
    const std::vector<FontRow> fonts = fontsOf(run("pdffonts r.pdf"));
    ASSERT_FALSE(fonts.empty());
    for (const FontRow& font : fonts)
        EXPECT_EQ(font.embedded, "yes") << font.name;
}

TEST_F(TextPdf, AReportLeftToQtStillTellsItsProgressAndStopsWithoutATrace)
{
    ReportContent content = sampleContent(200);
    content.coordinates.appendLine("Ω");
    const std::size_t pages = layOutReport(content, FontMeasure()).pages.size();
    ASSERT_GE(pages, 3u);
    const fs::path path = folder / "r.pdf";
    {
        std::ofstream(path, std::ios::binary) << "old content\n";
    }
    std::vector<std::size_t> done;
    EXPECT_FALSE(writeReport(path.string(), content, ReportFormat::Pdf,
                             [&](std::size_t pagesDone, std::size_t pageCount) {
                                 EXPECT_EQ(pageCount, pages);
                                 done.push_back(pagesDone);
                                 return pagesDone < 2;
                             }));
    EXPECT_EQ(done, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(cercles::testing::readFile(path), "old content\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

} // namespace
