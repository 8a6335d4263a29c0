/*
 * Checks the drilling template's PDF by reading its bytes back and measuring what they draw. A
 * fabrication run turns typed text into a model, the template code turns that model into a PDF,
 * and a small reader inflates the page contents and finds scale bars and circles by matching their
 * path operators. Lengths come out in points, since the reader multiplies page coordinates by the
 * scale in the page's own matrix line. The last test works on disk and looks at what a refused
 * template leaves behind.
 */
#include "drillingtemplate/drillingtemplate.h"

#include "engine/error.h"
#include "fabrication/fabricationrun.h"
#include "support/readfile.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace cercles;
using namespace cercles::drilling;

namespace {

// PDF measures in points, 72 to the inch of 25.4 mm, so 100 mm is about 283.46 points.
constexpr double kPointsPerMm = 72 / 25.4;

// The PDF read back in its own terms: the pages, and the content streams inflated.
struct PdfText {
    explicit PdfText(const std::string& bytes) : raw(QByteArray::fromStdString(bytes))
    {
        qsizetype at = 0;
        while ((at = raw.indexOf("stream\n", at)) >= 0) {
            at += 7;
            const qsizetype end = raw.indexOf("endstream", at);
            QByteArray packed = raw.mid(at, end - at);
            // qUncompress wants the size first; it grows the buffer when the guess is short.
            const quint32 guess = static_cast<quint32>(packed.size()) * 8;
            // The header is four bytes, most significant first, so the low byte is prepended first
            // and ends up last: 100 packed bytes guess 800, or 0x320, and give 00 00 03 20.
            packed.prepend(QByteArray(1, char(guess & 0xff)))
                .prepend(QByteArray(1, char((guess >> 8) & 0xff)))
                .prepend(QByteArray(1, char((guess >> 16) & 0xff)))
                .prepend(QByteArray(1, char(guess >> 24)));
            const QByteArray content = qUncompress(packed);
            // A page's content holds a line ending in the matrix operator cm. Data that is not a
            // zlib stream inflates to an empty array, so it drops out here too.
            if (content.contains(" cm\n"))
                pages.push_back(content);
            // The closing keyword and its newline also contain the opening one, so resuming at its
            // start would take its tail for another stream.
            at = end + 9; // past "endstream"
        }
    }

    qsizetype count(const char* what) const { return raw.count(what); }

    // The scale from the page's content coordinates to PDF points.
    static double scale(const QByteArray& page)
    {
        // The minus before the fourth number is the flip from y downward to PDF's y upward; the
        // first number is the horizontal scale. A page without such a line gives 0, which turns
        // the measured lengths into 0 and makes the size checks fail.
        const auto match = QRegularExpression(QStringLiteral("^([0-9.]+) 0 0 -[0-9.]+ 0 [0-9.]+ cm$"),
                                              QRegularExpression::MultilineOption)
                               .match(QString::fromLatin1(page));
        return match.hasMatch() ? match.captured(1).toDouble() : 0;
    }

    // The lengths in points of the page's horizontal straight segments.
    static std::vector<double> horizontalSegments(const QByteArray& page)
    {
        std::vector<double> lengths;
        const QRegularExpression segment(
            QStringLiteral("^(-?[0-9.]+) (-?[0-9.]+) m\\n(-?[0-9.]+) (-?[0-9.]+) l$"),
            QRegularExpression::MultilineOption);
        auto it = segment.globalMatch(QString::fromLatin1(page));
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.captured(2) == m.captured(4))
                lengths.push_back(std::abs(m.captured(3).toDouble() - m.captured(1).toDouble()) *
                                  scale(page));
        }
        return lengths;
    }

    // The widths in points of the page's closed four-curve paths (its circles).
    static std::vector<double> circleWidths(const QByteArray& page)
    {
        std::vector<double> widths;
        const QString number = QStringLiteral("(-?[0-9.]+) (-?[0-9.]+)");
        const QRegularExpression circle(
            QStringLiteral("^") + number + QStringLiteral(" m\\n(?:(?:-?[0-9.]+ ){4}") + number +
                QStringLiteral(" c\\n){4}h$"),
            QRegularExpression::MultilineOption);
        const QRegularExpression start(QStringLiteral("^(-?[0-9.]+) (-?[0-9.]+) m\\n"));
        // Takes the last pair before c, the curve's end point, and leaves its control points out.
        // The width is exact when the ends include the circle's leftmost and rightmost points, as
        // with four quarter arcs starting on an axis.
        const QRegularExpression ends(QStringLiteral("(-?[0-9.]+) -?[0-9.]+ c\\n"));
        auto it = circle.globalMatch(QString::fromLatin1(page));
        while (it.hasNext()) {
            const QString path = it.next().captured(0);
            double low = path.section(' ', 0, 0).toDouble(), high = low;
            auto end = ends.globalMatch(path);
            while (end.hasNext()) {
                const double x = end.next().captured(1).toDouble();
                low = std::min(low, x);
                high = std::max(high, x);
            }
            widths.push_back((high - low) * scale(page));
        }
        return widths;
    }

    QByteArray raw;
    std::vector<QByteArray> pages;
};

// An empty list gives false, so a page where nothing matched fails the check. The tolerance is in
// points, about 0.00035 mm.
bool hasNear(const std::vector<double>& values, double wanted)
{
    return std::any_of(values.begin(), values.end(),
                       [&](double v) { return std::abs(v - wanted) < 1e-3; });
}

class TemplatePdf : public ::testing::Test {
protected:
    FabricationRun run;
};

// One page a sheet, on the paper and in the orientation planned, drawn as vectors at 1:1.
TEST_F(TemplatePdf, HoldsOneVectorPageASheetAtFullSize)
{
    ASSERT_EQ(run.run(Arrangement::Concentric, "250", "12", "1"), "");
    const PdfText pdf(drillingTemplatePdf(run.model(), LengthUnit::Millimetre, Paper::A4,
                                          "Concentrique"));
    EXPECT_TRUE(pdf.raw.startsWith("%PDF-"));
    // The newline keeps the page tree's /Type /Pages entry out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n"), 2);
    EXPECT_EQ(pdf.count("/MediaBox [0 0 842.000000 595.000000]"), 2); // A4 landscape
    EXPECT_EQ(pdf.count("/Subtype /Image"), 0);
    ASSERT_EQ(pdf.pages.size(), 2u);
    for (const QByteArray& page : pdf.pages) {
        EXPECT_TRUE(hasNear(PdfText::horizontalSegments(page), 100 * kPointsPerMm))
            << "the scale bar";
        const std::vector<double> circles = PdfText::circleWidths(page);
        // At 708.66 points the plate is taller than the 595-point page, yet both pages must carry
        // its outline as a whole circle.
        EXPECT_TRUE(hasNear(circles, 250 * kPointsPerMm)) << "the plate";
        EXPECT_TRUE(hasNear(circles, 12 * kPointsPerMm)) << "a hole";
    }
}

TEST_F(TemplatePdf, InchesAreInchesOnPaper)
{
    // The typed numbers carry no unit; the unit passed below makes 5 a plate of 5 inches, 360
    // points wide, and 0,25 a hole of 18 points.
    ASSERT_EQ(run.run(Arrangement::Honeycomb, "5", "0,25", "0,05"), "");
    const PdfText pdf(drillingTemplatePdf(run.model(), LengthUnit::Inch, Paper::Letter,
                                          "Nid d'abeilles"));
    EXPECT_EQ(pdf.count("/MediaBox [0 0 612.000000 792.000000]"), 1);
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_TRUE(hasNear(PdfText::horizontalSegments(pdf.pages[0]), 4 * 72.0));
    const std::vector<double> circles = PdfText::circleWidths(pdf.pages[0]);
    EXPECT_TRUE(hasNear(circles, 5 * 72.0));
    EXPECT_TRUE(hasNear(circles, 0.25 * 72.0));
}

TEST_F(TemplatePdf, IsWrittenWholeOrNotAtAll)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("gabarit.pdf"));
    ASSERT_EQ(run.run(Arrangement::Concentric, "120", "8", "2"), "");
    writeDrillingTemplate(path.toStdString(), run.model(), LengthUnit::Millimetre, Paper::A4,
                          "Concentrique");
    EXPECT_EQ(cercles::testing::readFile(path.toStdString()).rfind("%PDF-", 0), 0u);
    EXPECT_NE(cercles::testing::readFile(path.toStdString()).find("%%EOF"), std::string::npos);

    // A refused template leaves the file as it was.
    const std::string before = cercles::testing::readFile(path.toStdString());
    FabricationRun failed;
    // The text x is not a number, so this run leaves a model that the writer must refuse with an
    // Error.
    failed.run(Arrangement::Concentric, "120", "x", "2");
    EXPECT_THROW(writeDrillingTemplate(path.toStdString(), failed.model(),
                                       LengthUnit::Millimetre, Paper::A4, "Concentrique"),
                 Error);
    EXPECT_EQ(cercles::testing::readFile(path.toStdString()), before);
    try {
        writeDrillingTemplate(folder.filePath(QStringLiteral("absent/g.pdf")).toStdString(),
                              run.model(), LengthUnit::Millimetre, Paper::A4, "Concentrique");
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Impossible de créer le fichier", 0), 0u)
            << error.what();
    }
}

} // namespace
