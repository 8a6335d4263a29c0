#include "windowfixture.h"

#include "app/searchwindow/mostholeswindow.h"
#include "app/searchwindow/smallestplatepanel.h"

#include "drawing/imagecanvas.h"
#include "drawing/pngbytes.h"
#include "drillingtemplate/templateplan.h"
#include "drillingtemplate/templatetexts.h"
#include "fabrication/dxfwriter.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"
#include "engine/tablefile.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace cercles::testing {
namespace {

using packing::SearchLimits;
using packing::SearchProgress;

constexpr Colour kGreen = rgb(0, 160, 0);

// The real search, made reproducible by a budget of evaluations.
SearchedLayout budgetedSearch(const SearchTexts& texts, const SearchLimits& window,
                              const MostHolesWindow::Progress& progress,
                              const std::atomic<bool>* stop)
{
    SearchLimits limits = window;
    limits.evaluations = 2000;
    limits.threads = 2;
    return searchMostHoles(texts, limits, progress, stop);
}

SearchedLayout sevenHoles()
{
    SearchedLayout layout;
    layout.plate = {48, 5, 1};
    layout.holes = {{0, 0}, {6, 0}, {3, 5.2}, {-3, 5.2}, {-6, 0}, {-3, -5.2}, {3, -5.2}};
    return layout;
}

// A search that shows seven holes half way through its budget until it is told to stop.
struct EndlessSearch {
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    SearchedLayout operator()(const SearchTexts&, const SearchLimits&,
                              const MostHolesWindow::Progress& progress,
                              const std::atomic<bool>* stop) const
    {
        while (!stop->load()) {
            progress({7, 0.5, 0});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Late enough that a window that did not wait would be gone.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended->store(true);
        return sevenHoles();
    }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

class MostHolesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<MostHolesWindow>(dialogs, QStringLiteral(","),
                                                   [] { return kGreen; });
        window->setLengths("48", "5", "1");
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        EXPECT_TRUE(dialogs.pathAnswers.empty());
    }

    template <typename T>
    T* find(const char* name) const
    {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString labelText(const char* name) const { return find<QLabel>(name)->text(); }

    bool searchAndWait()
    {
        QSignalSpy ended(window.get(), &MostHolesWindow::searchEnded);
        window->startSearch();
        return ended.wait(30000);
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<MostHolesWindow> window;
};

TEST_F(MostHolesWindowTest, ShowsTheSearchedLayoutDrawnTabledAndCompared)
{
    window->setSearch(budgetedSearch);
    ASSERT_TRUE(searchAndWait());
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().toStdString();

    SearchLimits limits;
    limits.seconds = 3; // the window's own budget, which the evaluations override
    const SearchedLayout expected = budgetedSearch({"48", "5", "1", ","}, limits, {}, nullptr);
    ASSERT_TRUE(window->result());
    EXPECT_EQ(window->result()->holes.size(), expected.holes.size());
    EXPECT_GE(expected.holes.size(), 49u);

    EXPECT_EQ(labelText("bestCount").toStdString(),
              std::to_string(expected.holes.size()) + " trous");
    EXPECT_EQ(labelText("comparison").toStdString(), comparisonLine(expected));
    EXPECT_TRUE(labelText("comparison").startsWith("Concentrique 37 · Nid d'abeilles 43 · Réseau"));
    LineStore table;
    writeCoordinateTable(expected, ",", table);
    EXPECT_EQ(linesOf(find<TablePane>("coordinates")->lines()), linesOf(table));

    QImage picture(PlateCanvas::kSize, PlateCanvas::kSize, QImage::Format_RGB32);
    ImageCanvas canvas(picture);
    drawSearchedLayout(canvas, expected, kGreen);
    EXPECT_TRUE(find<PlateCanvas>("drawing")->picture() == picture);

    EXPECT_EQ(find<QProgressBar>("progress")->value(), find<QProgressBar>("progress")->maximum());
    EXPECT_TRUE(find<QPushButton>("searchButton")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("stopButton")->isEnabled());
}

// The smallest plate for seven holes of the window's d and e, in the window's separator, and
// "Mettre dans D" puts it into the window's D field; a new search can follow.
TEST_F(MostHolesWindowTest, SmallestPlatePanelFindsThePlateAndPutsItIntoD)
{
    find<QSpinBox>("seconds")->setValue(1);
    find<QSpinBox>("holeCount")->setValue(7);
    auto* panel = find<SmallestPlatePanel>("smallestPlate");
    auto* use = find<QPushButton>("useDiameterButton");
    EXPECT_FALSE(use->isEnabled());
    QSignalSpy ended(panel, &SmallestPlatePanel::searchEnded);
    QTest::mouseClick(find<QPushButton>("plateSearchButton"), Qt::LeftButton);
    EXPECT_FALSE(find<QPushButton>("plateSearchButton")->isEnabled());
    ASSERT_TRUE(ended.wait(30000));
    // Six around one: three pitches of 6, less the gap.
    EXPECT_EQ(labelText("plateFound"), QStringLiteral("7 trous, plaque \u00d8 17,000000"));
    ASSERT_TRUE(use->isEnabled());
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("outerDiameter")->text(), QStringLiteral("17,000000"));
    EXPECT_TRUE(find<QPushButton>("plateSearchButton")->isEnabled());

    // A count the lengths cannot hold apart: the error in the panel, nothing to put into D.
    find<QLineEdit>("gap")->setText(QStringLiteral("-5"));
    QTest::mouseClick(find<QPushButton>("plateSearchButton"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(labelText("plateFound"),
              QStringLiteral("Le diamètre des trous plus l'écart doit être strictement positif."));
    EXPECT_FALSE(use->isEnabled());
}

TEST_F(MostHolesWindowTest, EdgesOfThePlate)
{
    struct Case {
        const char* outer;
        const char* hole;
        const char* count;
        std::size_t lines;
        const char* notice;
    };
    const Case cases[] = {
        {"5", "10", "0 trou", 1, ""}, // no hole fits: no error either
        {"200", "0,3", "21417 trous", 21418,
         "Plaque trop grande pour la recherche : le résultat est le meilleur réseau "
         "triangulaire."},
    };
    window->setSearch(budgetedSearch);
    for (const Case& c : cases) {
        window->setLengths(c.outer, c.hole, "1");
        ASSERT_TRUE(searchAndWait());
        EXPECT_TRUE(dialogs.errors.empty());
        EXPECT_EQ(labelText("bestCount").toStdString(), c.count);
        EXPECT_EQ(find<TablePane>("coordinates")->lineCount(), c.lines);
        EXPECT_EQ(labelText("notice").toStdString(), c.notice);
    }
}

TEST_F(MostHolesWindowTest, ExportsWhatItShows)
{
    window->setSearch(budgetedSearch);
    ASSERT_TRUE(searchAndWait());
    ASSERT_TRUE(window->result());
    const FabricationModel model = searchedFabrication(*window->result());
    LineStore table;
    writeCoordinateTable(*window->result(), ",", table);
    const QImage& picture = find<PlateCanvas>("drawing")->picture();

    struct Case {
        void (MostHolesWindow::*run)();
        const char* name;
        const char* suffix;
        QByteArray expected;
    };
    const Case cases[] = {
        {&MostHolesWindow::exportDxf, "p.dxf", "dxf", bytes(dxfBytes(model, LengthUnit::Millimetre))},
        {&MostHolesWindow::exportSvg, "p.svg", "svg", bytes(svgBytes(model, LengthUnit::Millimetre))},
        {&MostHolesWindow::exportCsv, "p.csv", "csv", bytes(holeCsvBytes(model, LengthUnit::Millimetre))},
        {&MostHolesWindow::saveTable, "p.txt", "txt", bytes(tableFileBytes(table))},
        {&MostHolesWindow::savePicture, "p.png", "png", bytes(pngBytes(picture))},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        dialogs.pathAnswers = {path};
        (window.get()->*c.run)();
        EXPECT_EQ(contents(path), c.expected) << c.name;
        EXPECT_EQ(dialogs.suffixes.back().toStdString(), c.suffix);
        EXPECT_TRUE(dialogs.overwriteConfirmed.back()) << c.name;
    }
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(QImage(folder.filePath("p.png")) == picture);
    EXPECT_TRUE(contents(folder.filePath("p.csv")).startsWith("N,Groupe,X (mm),Y (mm),Diam. (mm)\r\n1,0,"));

    // The template's PDF carries a creation date, so its bytes differ from run to run: its
    // plan is what must be the window's layout.
    const QString pdf = folder.filePath(QStringLiteral("p.pdf"));
    dialogs.pathAnswers = {pdf};
    window->exportDrillingTemplate();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(dialogs.suffixes.back().toStdString(), "pdf");
    EXPECT_TRUE(contents(pdf).startsWith("%PDF-"));
    const drilling::TemplatePlan plan = drilling::planTemplate(
        model, LengthUnit::Millimetre, drilling::Paper::A4, drilling::arrangementName(model));
    EXPECT_NE(plan.title.find(" — Le plus de trous — " + std::to_string(model.holes.size()) +
                              " trous — "),
              std::string::npos)
        << plan.title;
}

TEST_F(MostHolesWindowTest, StopEndsTheSearchWithItsBestSoFarWhileTheWindowStaysLive)
{
    const EndlessSearch search;
    window->setSearch(search);
    QSignalSpy ended(window.get(), &MostHolesWindow::searchEnded);
    window->startSearch();
    EXPECT_TRUE(window->searching());
    EXPECT_FALSE(find<QPushButton>("searchButton")->isEnabled());
    // The progress reaches the window while the search runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelText("bestCount") == "7 trous"; }));
    EXPECT_EQ(find<QProgressBar>("progress")->value(), find<QProgressBar>("progress")->maximum() / 2);
    EXPECT_FALSE(*search.ended);

    find<QPushButton>("stopButton")->click();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_TRUE(*search.ended);
    EXPECT_FALSE(window->searching());
    ASSERT_TRUE(window->result());
    EXPECT_EQ(window->result()->holes.size(), 7u);
    EXPECT_EQ(find<TablePane>("coordinates")->lineCount(), 8u);
    EXPECT_EQ(find<TablePane>("coordinates")->lineText(2), "2     6,00      0,00");
}

TEST_F(MostHolesWindowTest, ArreterReachesTheRealSearch)
{
    window->setLengths("180", "5", "0"); // a plate on which the search has work for long
    find<QSpinBox>("seconds")->setValue(600);
    QSignalSpy ended(window.get(), &MostHolesWindow::searchEnded);
    window->startSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !labelText("bestCount").isEmpty(); }, 20000));
    find<QPushButton>("stopButton")->click();
    // Far less than the budget: the search heard the stop.
    ASSERT_TRUE(ended.wait(60000));
    ASSERT_TRUE(window->result());
    EXPECT_GE(window->result()->holes.size(), 1117u); // the lattice on this plate
    EXPECT_TRUE(packing::isValidLayout(window->result()->plate, window->result()->holes));
}

TEST_F(MostHolesWindowTest, ClosingOrDestroyingTheWindowStopsTheSearchAndWaitsForIt)
{
    for (const bool destroy : {false, true}) {
        const EndlessSearch search;
        window->setSearch(search);
        window->startSearch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return labelText("bestCount") == "7 trous"; }));
        if (destroy)
            window.reset();
        else
            window->close();
        EXPECT_TRUE(*search.ended) << destroy;
        QCoreApplication::processEvents();
        if (!destroy) {
            EXPECT_FALSE(window->isVisible());
            EXPECT_FALSE(window->searching());
        }
    }
}

TEST_F(MostHolesWindowTest, ErrorsEndInTheErrorBox)
{
    struct Case {
        const char* outer;
        MostHolesWindow::Search search;
        const char* message;
    };
    const Case cases[] = {
        {"abc", budgetedSearch, "'abc' n'est pas une valeur en virgule flottante correcte."},
        {"48",
         [](const SearchTexts&, const SearchLimits&, const MostHolesWindow::Progress&,
            const std::atomic<bool>*) -> SearchedLayout { throw std::runtime_error("panne"); },
         "panne."},
    };
    for (const Case& c : cases) {
        dialogs.errors.clear();
        window->setLengths(c.outer, "5", "1");
        window->setSearch(c.search);
        ASSERT_TRUE(searchAndWait());
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_EQ(dialogs.errors.front().toStdString(), c.message);
        EXPECT_FALSE(window->result());
        EXPECT_TRUE(find<QPushButton>("searchButton")->isEnabled());

        // Nothing to export, and no path is asked for.
        dialogs.errors.clear();
        window->exportCsv();
        window->saveTable();
        EXPECT_EQ(dialogs.errors,
                  std::vector<QString>(2, "Rien n'est exporté : aucun calcul n'a encore été fait."));
        EXPECT_TRUE(dialogs.pathProposed.empty());
    }
}

// The window opened from the main window's canvas.
class MostHolesFromTheMainWindow : public WindowTest {
protected:
    void activate(QWidget& w)
    {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QCoreApplication::processEvents();
    }

    MostHolesWindow* open()
    {
        const QString text = QStringLiteral("Chercher le plus de trous\u2026");
        for (QAction* action : find<PlateCanvas>("Pb1")->actions())
            if (action->text() == text)
                action->trigger();
        return form->findChild<MostHolesWindow*>();
    }
};

TEST_F(MostHolesFromTheMainWindow, TakesTheFieldsAndChangesNothingOfTheMainWindow)
{
    dialogs.colourAnswers = {QColor(0, 0, 255)};
    click("Button5");
    field("S_Dled")->setText("5"); // typed, not calculated
    const std::vector<std::string> rings = paneLines("M1");
    const std::vector<std::string> coordinates = paneLines("M2");
    const QImage before = picture();
    const QString count = caption();

    MostHolesWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->findChild<QLineEdit*>("outerDiameter")->text(), "200");
    EXPECT_EQ(window->findChild<QLineEdit*>("holeDiameter")->text(), "5");
    EXPECT_EQ(window->findChild<QLineEdit*>("gap")->text(), "1");

    window->findChild<QLineEdit*>("outerDiameter")->setText("48");
    window->setSearch([](const SearchTexts& texts, const SearchLimits& limits,
                         const MostHolesWindow::Progress& progress,
                         const std::atomic<bool>* stop) {
        return budgetedSearch(texts, limits, progress, stop);
    });
    QSignalSpy ended(window, &MostHolesWindow::searchEnded);
    window->startSearch();
    ASSERT_TRUE(ended.wait(30000));
    // Drawn in the main window's hole colour.
    QImage expected(PlateCanvas::kSize, PlateCanvas::kSize, QImage::Format_RGB32);
    ImageCanvas canvas(expected);
    drawSearchedLayout(canvas, *window->result(), rgb(0, 0, 255));
    EXPECT_TRUE(window->findChild<PlateCanvas*>("drawing")->picture() == expected);

    EXPECT_EQ(paneLines("M1"), rings);
    EXPECT_EQ(paneLines("M2"), coordinates);
    EXPECT_TRUE(picture() == before);
    EXPECT_EQ(caption(), count);
    EXPECT_EQ(field("S_Dext")->text(), "200");
    EXPECT_EQ(form->CouleurTrou(), rgb(0, 0, 255));

    // A second opening brings the same window forward.
    EXPECT_EQ(open(), window);
    EXPECT_EQ(form->findChildren<MostHolesWindow*>().size(), 1);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(MostHolesFromTheMainWindow, ReturningToTheMainWindowRunsItsLayoutAsFromAnyOtherWindow)
{
    MostHolesWindow* window = open();
    ASSERT_NE(window, nullptr);
    activate(*window);
    field("S_Dext")->setText("100"); // typed, not calculated
    activate(*form);
    // The activation rule: the main window runs its layout again, in its own colour.
    expectShows(Arrangement::Concentric, "100", "12", "1", kRed);
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace
} // namespace cercles::testing
