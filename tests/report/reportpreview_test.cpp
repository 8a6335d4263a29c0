#include "app/preview/reportpreview.h"
#include "app/preview/tf_qr.h"

#include "report/reportfile.h"

#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using namespace cercles;
namespace fs = std::filesystem;

report::ReportContent content(std::size_t coordinateLines, const std::string& outer = "200")
{
    report::ReportContent c;
    c.labels = {"Diam.ext.=" + outer, "Diam.trous=12", "Espace=1"};
    c.rings.appendLine("Total= " + std::to_string(coordinateLines));
    for (std::size_t i = 0; i < coordinateLines; ++i)
        c.coordinates.appendLine("1     " + std::to_string(i + 1) + "     13,00      0,00");
    return c;
}

std::vector<ExportFilter> filters()
{
    return {{report::ReportFormat::Saved, "Rapport Cercles", "rapport"},
            {report::ReportFormat::Text, "Texte", "txt"},
            {report::ReportFormat::Pdf, "PDF", "pdf"}};
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new ReportPreview(filters());
        window->setContent(content(300));
        window->resize(800, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        dir = fs::temp_directory_path() / ("cercles-preview-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        delete window.data();
        fs::remove_all(dir);
    }

    QPointer<ReportPreview> window;
    fs::path dir;
};

TEST_F(Preview, NavigatesThePagesAndShowsWhereItIs)
{
    ASSERT_EQ(window->pageCount(), 5u);
    EXPECT_EQ(window->pageText(), "Page 1 / 5");
    window->previousPage();
    EXPECT_EQ(window->currentPage(), 0u);
    window->nextPage();
    window->nextPage();
    EXPECT_EQ(window->pageText(), "Page 3 / 5");
    window->lastPage();
    EXPECT_EQ(window->currentPage(), 4u);
    window->nextPage();
    EXPECT_EQ(window->currentPage(), 4u);
    window->firstPage();
    EXPECT_EQ(window->currentPage(), 0u);

    // The keys do the same.
    QTest::keyClick(window, Qt::Key_PageDown);
    EXPECT_EQ(window->currentPage(), 1u);
    QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(window->currentPage(), 4u);
}

TEST_F(Preview, ZoomsByStepsAndFitsThePage)
{
    window->fitPageWidth();
    const double width = window->zoom();
    window->fitWholePage();
    const double whole = window->zoom();
    EXPECT_LT(whole, width);
    EXPECT_GT(whole, 0.1);

    window->zoomIn();
    EXPECT_EQ(window->zoomMode(), ReportPreview::ZoomMode::Factor);
    EXPECT_GT(window->zoom(), whole);
    for (int i = 0; i < 20; ++i)
        window->zoomIn();
    EXPECT_DOUBLE_EQ(window->zoom(), 4.0);
    for (int i = 0; i < 20; ++i)
        window->zoomOut();
    EXPECT_DOUBLE_EQ(window->zoom(), 0.25);
}

TEST_F(Preview, DrawsThePageText)
{
    window->fitWholePage();
    QCoreApplication::processEvents();
    const QImage image = window->findChild<PageView*>()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 96)
                ++dark;
    EXPECT_GT(dark, 100);
}

TEST_F(Preview, EscapeClosesAndSaysSo)
{
    bool closed = false;
    QObject::connect(window, &ReportPreview::closed, [&] { closed = true; });
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(Preview, SavesEveryFormatAndOpensTheSavedReport)
{
    QString error;
    for (const auto& [name, format] :
         {std::pair{"r.rapport", report::ReportFormat::Saved},
          std::pair{"r.txt", report::ReportFormat::Text},
          std::pair{"r.csv", report::ReportFormat::Csv},
          std::pair{"r.html", report::ReportFormat::Html},
          std::pair{"r.pdf", report::ReportFormat::Pdf}}) {
        EXPECT_TRUE(window->saveTo(QString::fromStdString((dir / name).string()), format, &error))
            << error.toStdString();
        EXPECT_GT(fs::file_size(dir / name), 100u) << name;
    }

    const auto other = std::make_unique<ReportPreview>(filters());
    other->setContent(content(1, "7"));
    ASSERT_TRUE(other->openFrom(QString::fromStdString((dir / "r.rapport").string()), &error));
    EXPECT_EQ(other->content().labels[0], "Diam.ext.=200");
    EXPECT_EQ(other->content().coordinates.size(), 300u);
    EXPECT_EQ(other->pageCount(), window->pageCount());
    EXPECT_EQ(other->currentPage(), 0u);
}

TEST_F(Preview, DamagedOrForeignFileChangesNothing)
{
    const fs::path damaged = dir / "damaged.rapport";
    std::string bytes = report::reportFileBytes(content(3));
    bytes[bytes.find("13,00")] = '9';
    std::ofstream(damaged, std::ios::binary) << bytes;
    const fs::path foreign = dir / "image.rapport";
    std::ofstream(foreign, std::ios::binary) << "\x89PNG\r\n\x1a\n";

    window->nextPage();
    QString error;
    EXPECT_FALSE(window->openFrom(QString::fromStdString(damaged.string()), &error));
    EXPECT_EQ(error, "Le rapport \"damaged.rapport\" est endommagé (somme de contrôle fausse) ; "
                     "il n'a pas été ouvert.");
    EXPECT_FALSE(window->openFrom(QString::fromStdString(foreign.string()), &error));
    EXPECT_EQ(error, "Le fichier \"image.rapport\" n'est pas un rapport de Cercles.");
    EXPECT_EQ(window->content().coordinates.size(), 300u);
    EXPECT_EQ(window->currentPage(), 1u);
}

TEST(ResolveSavePath, ExtensionFirstThenTheChosenFilter)
{
    const auto all = filters();
    const struct {
        const char* typed;
        const char* filter;
        const char* path;
        std::optional<report::ReportFormat> format;
    } cases[] = {
        {"/d/r.pdf", "Texte (*.txt)", "/d/r.pdf", report::ReportFormat::Pdf},
        {"/d/r.CSV", "PDF (*.pdf)", "/d/r.CSV", report::ReportFormat::Csv},
        {"/d/r", "Texte (*.txt)", "/d/r.txt", report::ReportFormat::Text},
        {"/d/r.v2", "Rapport Cercles (*.rapport)", "/d/r.v2.rapport", report::ReportFormat::Saved},
        {"/d/r", "Tous (*)", "/d/r", std::nullopt},
    };
    for (const auto& c : cases) {
        QString path = QString::fromUtf8(c.typed);
        EXPECT_EQ(resolveSavePath(path, QString::fromUtf8(c.filter), all), c.format) << c.typed;
        EXPECT_EQ(path, QString::fromUtf8(c.path));
    }
}

TEST(ReportForm, IsTheHiddenImpressionFormAndWaitsForThePreviewToClose)
{
    TF_Qr form;
    EXPECT_EQ(form.windowTitle(), "Impression");
    EXPECT_FALSE(form.isVisible());
    form.QRLabel1.setCaption("Diam.ext.=200");
    form.QRLabel2.setCaption("Diam.trous=12");
    form.QRLabel3.setCaption("Espace=1");
    LineStore lines;
    lines.appendLine("Total= 173");
    form.QrM1.setLines(lines);

    bool sawOpenPreview = false;
    QTimer::singleShot(0, [&] {
        ReportPreview* window = form.previewWindow();
        ASSERT_NE(window, nullptr);
        sawOpenPreview = window->isVisible() && (window->windowState() & Qt::WindowMaximized) &&
                         !window->isModal() && window->content().labels[0] == "Diam.ext.=200" &&
                         window->content().rings.size() == 1;
        window->close();
    });
    form.preview();
    EXPECT_TRUE(sawOpenPreview);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
