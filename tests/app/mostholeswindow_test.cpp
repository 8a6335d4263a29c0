/*
 * Drives MostHolesWindow, its smallest-plate panel and its length check through their widgets,
 * with scripted dialogs in place of real ones. A typical test injects a search function, starts
 * it, lets the event loop run until searchEnded arrives, then compares labels, table, picture or
 * exported bytes with the same functions called directly. The injected searches include the real
 * one on an evaluation budget and fakes that wait for a stop or ignore it, so that rules about
 * timing can be checked. Settings are cleared before the windows are built, because the budget,
 * size, unit and paper are remembered from one instance to the next. A second fixture opens the
 * window from the main window's canvas.
 */
#include "windowfixture.h"

#include "app/exportchoices.h"
#include "app/searchwindow/lengthcheck.h"
#include "app/searchwindow/mostholeswindow.h"
#include "app/searchwindow/searchdrawing.h"
#include "app/statusnote.h"
#include "app/searchwindow/smallestplatepanel.h"

#include "drawing/pngbytes.h"
#include "drillingtemplate/templateplan.h"
#include "drillprogram/drillprogram.h"
#include "drillingtemplate/templatetexts.h"
#include "engine/numbertext.h"
#include "engine/tablefile.h"
#include "fabrication/dxfwriter.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"
#include "support/scratchsettings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QThreadPool>
#include <QProgressBar>
#include <QSettings>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace cercles::testing {
namespace {

using packing::SearchLimits;
using packing::SearchProgress;

// The hole colour that the fixture's windows are given. The expected pictures are drawn with the
// same constant, so they can be compared for equality.
constexpr Colour kGreen = rgb(0, 160, 0);

// The real search, made reproducible by a budget of evaluations.
SearchedLayout budgetedSearch(const SearchTexts& texts, const SearchLimits& window,
                              const MostHolesWindow::Progress& progress,
                              const std::atomic<bool>* stop)
{
    // The time limit is carried over, but the evaluation count decides the end, so a second run in
    // the test finds the same layout as the window did. The thread count is fixed as well, to keep
    // it from varying with the machine.
    SearchLimits limits = window;
    limits.evaluations = 2000;
    limits.threads = 2;
    return searchMostHoles(texts, limits, progress, stop);
}

// One hole in the middle and six around it at a pitch of 6, the hole of 5 plus the gap of 1. The
// slanted neighbours lie at the square root of 9 + 27.04, about 6.003, so the rounded 5.2 keeps
// the layout just valid.
SearchedLayout sevenHoles()
{
    SearchedLayout layout;
    layout.plate = {48, 5, 1};
    layout.holes = {{0, 0}, {6, 0}, {3, 5.2}, {-3, 5.2}, {-6, 0}, {-3, -5.2}, {3, -5.2}};
    return layout;
}

// A search that shows seven holes half way through its budget until it is told to stop.
struct EndlessSearch {
    // Shared, so that a copy of this functor handed to the window sets the same flag that the test
    // reads.
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    SearchedLayout operator()(const SearchTexts&, const SearchLimits&,
                              const MostHolesWindow::Progress& progress,
                              const std::atomic<bool>* stop) const
    {
        // The stop flag is read without a null check, so this search must be given one. If the
        // flag is already raised, the loop is skipped and the seven holes come back without any
        // progress report.
        while (!stop->load()) {
            progress({7, 0.5, 0});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Set before the return, so a test that has seen searchEnded can rely on finding it true.
        ended->store(true);
        return sevenHoles();
    }
};

// A search that does not hear the stop: it ends only once the test lets it (or, should the
// window wait for it, after a long while, so that the test fails instead of hanging).
struct DeafSearch {
    // A promise can be fulfilled once only, so each run needs a DeafSearch of its own.
    std::shared_ptr<std::promise<void>> gate = std::make_shared<std::promise<void>>();
    // Initialised from gate, so it must stay declared after it. get_future may be called once per
    // promise; the shared future is what lets copies of the functor wait on the same gate.
    std::shared_future<void> opened = gate->get_future().share();
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    SearchedLayout operator()(const SearchTexts&, const SearchLimits&,
                              const MostHolesWindow::Progress& progress,
                              const std::atomic<bool>*) const
    {
        progress({7, 0.1, 0});
        // If closing the window waited for the search, this would give up after 20 seconds and
        // ended would be set, which the test's EXPECT_FALSE then reports.
        opened.wait_for(std::chrono::seconds(20));
        // Anything the search touches after the window is gone is its own.
        progress({8, 1.0, 0});
        ended->store(true);
        return sevenHoles();
    }
};

// A file that cannot be opened gives an empty array, so a missing export shows up as a difference
// in bytes.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The length is passed along with the pointer, so zero bytes inside a PNG do not cut the copy
// short.
QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Writes the narrow no-break space that groups digits as an underscore, to keep it visible in the
// source: "21_417" becomes 21 417 with U+202F between the groups.
QString grouped(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0x202F));
}

// The window is declared last and reset first in TearDown, so the dialogs and choices it was given
// outlive it. TearDown then checks that the queued path and yes/no answers were used up: one left
// over means that an expected dialog did not open.
class MostHolesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Done before the choices and the window are made, since both start from remembered
        // settings.
        clearScratchSettings();
        choices = std::make_unique<ExportChoices>();
        window = makeWindow();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        EXPECT_TRUE(dialogs.pathAnswers.empty());
        EXPECT_TRUE(dialogs.yesNoAnswers.empty());
    }

    // Builds a window on the fixture's shared choices, with a plate of 48, holes of 5 and a gap of
    // 1. A second window made this way starts from the settings that the first one left, which the
    // test of the remembered budget relies on.
    std::unique_ptr<MostHolesWindow> makeWindow(const QString& separator = QStringLiteral(","))
    {
        auto made = std::make_unique<MostHolesWindow>(dialogs, *choices, separator,
                                                      [] { return kGreen; });
        made->setLengths({"48", "5", "1"});
        return made;
    }

    // Looks the child up by object name. EXPECT_NE does not stop the test, but it records the
    // missing name before null is returned.
    template <typename T>
    T* find(const char* name) const
    {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString labelText(const char* name) const { return find<QLabel>(name)->text(); }
    bool exportsEnabled() const { return find<QGroupBox>("exports")->isEnabled(); }
    // Rows and columns count from 0, while column 0 shows a number counting from 1. So cell(1, 1)
    // is the x of the second hole, and cell(6, 0) reads "7".
    QString cell(int row, int column) const
    {
        const QAbstractItemModel* model = find<QTableView>("coordinates")->model();
        return model->data(model->index(row, column)).toString();
    }

    // The spy is connected before the start, so the signal cannot be missed. wait() runs the event
    // loop, through which the search's end reaches the window, and gives false if nothing has come
    // after 30 seconds.
    bool searchAndWait()
    {
        QSignalSpy ended(window.get(), &MostHolesWindow::searchEnded);
        window->startSearch();
        return ended.wait(30000);
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<ExportChoices> choices;
    std::unique_ptr<MostHolesWindow> window;
};

TEST_F(MostHolesWindowTest, ShowsTheSearchedLayoutDrawnTabledAndCompared)
{
    EXPECT_FALSE(exportsEnabled()) << "nothing to export before a result";
    window->setSearch(budgetedSearch);
    ASSERT_TRUE(searchAndWait());
    // The message is evaluated only when the expectation fails, that is when errors holds
    // something, so front() is not called on an empty list.
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().toStdString();

    SearchLimits limits;
    limits.seconds = 3; // the window's own budget, which the evaluations override
    // The direct run gets an empty progress callback and no stop flag, so the search must work
    // without either.
    const SearchedLayout expected = budgetedSearch({"48", "5", "1", ","}, limits, {}, nullptr);
    ASSERT_TRUE(window->result());
    ASSERT_EQ(window->result()->holes.size(), expected.holes.size());
    // The comparison line below gives 37 holes for the concentric layout and 43 for the honeycomb,
    // so 49 means that the search has to beat both.
    EXPECT_GE(expected.holes.size(), 49u);

    EXPECT_EQ(labelText("bestCount").toStdString(),
              std::to_string(expected.holes.size()) + " trous");
    EXPECT_EQ(labelText("comparison").toStdString(), comparisonLine(expected));
    EXPECT_TRUE(labelText("comparison")
                    .startsWith("Concentrique 37 · Nid d'abeilles 43 · Grille régulière"));
    EXPECT_TRUE(labelText("status").startsWith("Terminée en ")) << labelText("status").toStdString();

    // The table's cells are the coordinate table's numbers, one column each.
    const QAbstractItemModel* table = find<QTableView>("coordinates")->model();
    ASSERT_EQ(table->rowCount(), static_cast<int>(expected.holes.size()));
    const auto last = static_cast<int>(expected.holes.size()) - 1;
    // The first two rows and the last one are enough to catch a shifted start or a row lost at the
    // end.
    for (const int row : {0, 1, last}) {
        const packing::Centre& hole = expected.holes[static_cast<std::size_t>(row)];
        EXPECT_EQ(cell(row, 0), QString::number(row + 1));
        EXPECT_EQ(cell(row, 1).toStdString(), fixedText(hole.x, 10, ","));
        EXPECT_EQ(cell(row, 2).toStdString(), fixedText(hole.y, 10, ","));
    }

    // The widget's picture has a fixed size of its own, so the comparison does not depend on how
    // large the window is shown.
    EXPECT_TRUE(find<SearchDrawing>("drawing")->picture() ==
                searchedLayoutPicture(expected, {1000, 1000}, kGreen,
                                      QStringLiteral("Ø 48 — trous Ø 5 — écart 1")));
    EXPECT_EQ(find<QProgressBar>("progress")->value(), find<QProgressBar>("progress")->maximum());
    EXPECT_TRUE(find<QPushButton>("searchButton")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("stopButton")->isEnabled());
    EXPECT_TRUE(exportsEnabled());
}

TEST_F(MostHolesWindowTest, EdgesOfThePlate)
{
    // The count is the label's full text, and rows the length of the table. In the first case they
    // differ in kind: a sentence stands where the number would be, beside an empty table.
    struct Case {
        const char* outer;
        const char* hole;
        QString count;
        int rows;
        const char* notice;
        bool exportable;
    };
    const Case cases[] = {
        // Nothing fits: said plainly, without an arrangement's count beside it, and nothing to
        // export.
        {"5", "10", "Aucun trou ne tient sur cette plaque", 0, "", false},
        {"200", "0,3", grouped("21_417 trous"), 21417,
         "Plaque trop grande pour la recherche : le résultat est la meilleure grille régulière "
         "triangulaire.",
         true},
    };
    window->setSearch(budgetedSearch);
    // Both cases run on the same window, so the second also shows that the state of having no
    // holes is left behind. Their order matters: the check after the loop reads the comparison
    // line of the last case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer);
        window->setLengths({c.outer, c.hole, "1"});
        ASSERT_TRUE(searchAndWait());
        // A plate on which nothing fits is a result and not an error, so no error box opens for
        // it.
        EXPECT_TRUE(dialogs.errors.empty());
        EXPECT_EQ(labelText("bestCount"), c.count);
        EXPECT_EQ(find<QTableView>("coordinates")->model()->rowCount(), c.rows);
        EXPECT_EQ(labelText("notice").toStdString(), c.notice);
        EXPECT_EQ(labelText("comparison").isEmpty(), !c.exportable);
        EXPECT_EQ(exportsEnabled(), c.exportable);
    }
    // Its comparison line groups its counts too.
    EXPECT_TRUE(labelText("comparison").endsWith(grouped("Trouvé 21_417")))
        << labelText("comparison").toStdString();
}

TEST_F(MostHolesWindowTest, ExportsWhatItShowsUnderTheLengthsName)
{
    window->setSearch(budgetedSearch);
    ASSERT_TRUE(searchAndWait());
    ASSERT_TRUE(window->result());
    // The expected bytes come from the same writers called directly. What is tested is therefore
    // that the window hands them its own result, unit and separator, and not the formats
    // themselves.
    const FabricationModel model = searchedFabrication(*window->result());
    LineStore table;
    writeCoordinateTable(*window->result(), ",", table);
    const QImage picture = find<SearchDrawing>("drawing")->picture();

    struct Case {
        // A pointer to member, so that one loop can run the five exports through the same checks.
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
    // The first save proposes the home folder, and later ones the folder last saved to. So p.dxf
    // is proposed as plaque_48_5_1.dxf under home, and p.svg as plaque_48_5_1.svg in the temporary
    // folder.
    QString expectedFolder = QDir::homePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        // One answer is enough here: the path does not exist yet, so no question about replacing
        // it follows.
        dialogs.pathAnswers = {path};
        (window.get()->*c.run)();
        EXPECT_EQ(contents(path), c.expected);
        EXPECT_EQ(dialogs.suffixes.back().toStdString(), c.suffix);
        EXPECT_EQ(dialogs.pathProposed.back(),
                  QDir(expectedFolder).filePath(QStringLiteral("plaque_48_5_1.") + c.suffix));
        EXPECT_EQ(find<StatusNote>("statusNote")->text(),
                  QStringLiteral("Enregistré : ") + c.name);
        expectedFolder = folder.path();
    }
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(QImage(folder.filePath("p.png")) == picture);
    EXPECT_TRUE(contents(folder.filePath("p.csv")).startsWith("N,Groupe,X (mm),Y (mm),Diam. (mm)\r\n1,0,"));

    // Every save asks the same question before it replaces a file; "Non" brings the dialog
    // back, and a cancel there keeps the file.
    dialogs.pathAnswers = {folder.filePath("p.csv"), std::nullopt};
    dialogs.yesNoAnswers = {false};
    window->exportCsv();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0],
              "Cercles dans un cercle|Le fichier « p.csv » existe déjà.\nVoulez-vous le "
              "remplacer ?");
    // The dialog that comes back proposes the file just refused, not the name made from the
    // lengths.
    EXPECT_EQ(dialogs.pathProposed.back(), folder.filePath("p.csv"));

    // The template's PDF carries a creation date, so its bytes differ from run to run: its
    // plan is what must be the window's layout, on the shared paper.
    choices->setPaper(drilling::Paper::A3);
    // The paper was changed on the shared choices and not in the window, so this shows that the
    // combo box follows them.
    EXPECT_EQ(find<QComboBox>("paper")->currentText(), "A3");
    const QString pdf = folder.filePath(QStringLiteral("p.pdf"));
    dialogs.pathAnswers = {pdf};
    window->exportDrillingTemplate();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(dialogs.suffixes.back().toStdString(), "pdf");
    EXPECT_TRUE(contents(pdf).startsWith("%PDF-"));
    // A3 in points: 297 mm × 72 / 25.4 is about 841.9 and 420 mm about 1190.6, rounded to 842 and
    // 1191.
    EXPECT_TRUE(contents(pdf).contains("/MediaBox [0 0 842.000000 1191.000000]"));
    const drilling::TemplatePlan plan = drilling::planTemplate(
        model, LengthUnit::Millimetre, drilling::Paper::A3, drilling::arrangementName(model));
    EXPECT_NE(plan.title.find(" — Le plus de trous — " + std::to_string(model.holes.size()) +
                              " trous — "),
              std::string::npos)
        << plan.title;

    // The drilling program: its parameters through the seam, remembered in the scratch
    // folder, then the file.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    drill::DrillParameters parameters = drill::defaultDrillParameters(LengthUnit::Millimetre);
    parameters.cycle = drill::DrillCycle::Canned;
    // The same parameters are queued as the dialog's answer and passed to the writer below, so the
    // two programs can be equal byte for byte.
    dialogs.drillAnswers = {parameters};
    const QString nc = folder.filePath(QStringLiteral("p.nc"));
    dialogs.pathAnswers = {nc};
    window->exportDrillProgram();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(dialogs.suffixes.back().toStdString(), "nc");
    EXPECT_EQ(contents(nc), bytes(collectBytes([&](const ByteWriter& writer) {
                  drill::writeDrillProgram(model, {}, parameters, LengthUnit::Millimetre, writer);
              })));
}

TEST_F(MostHolesWindowTest, LocksItsFieldsWhileSearchingAndMarksAChangedResultStale)
{
    // This search cannot finish by itself, so the locked state can be examined without racing
    // against its end.
    const EndlessSearch search;
    window->setSearch(search);
    QSignalSpy ended(window.get(), &MostHolesWindow::searchEnded);
    // Enter in a field starts the search.
    QTest::keyClick(find<QLineEdit>("outerDiameter"), Qt::Key_Return);
    // keyClick delivers the key before it returns, so the search has to be running already, with
    // no wait in between.
    ASSERT_TRUE(window->searching());
    for (const char* name : {"outerDiameter", "holeDiameter", "gap"})
        EXPECT_FALSE(find<QLineEdit>(name)->isEnabled()) << name;
    EXPECT_FALSE(find<QDoubleSpinBox>("seconds")->isEnabled());
    EXPECT_FALSE(exportsEnabled());
    // The status line moves from the start, before the search says anything.
    EXPECT_TRUE(labelText("status").startsWith("Recherche en cours : 0,")) << labelText("status").toStdString();
    // Stopping only asks: the result comes later through the event loop, and the fields unlock
    // once it has arrived.
    window->stopSearch();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_TRUE(find<QLineEdit>("outerDiameter")->isEnabled());
    EXPECT_TRUE(exportsEnabled());
    EXPECT_FALSE(window->stale());

    // Typed into the field as a user would. The result shown no longer belongs to the lengths, so
    // it stays on view but may not be exported.
    QTest::keyClicks(find<QLineEdit>("gap"), "5");
    EXPECT_TRUE(window->stale());
    EXPECT_FALSE(labelText("staleNote").isEmpty());
    EXPECT_FALSE(exportsEnabled());
    // The next search clears the mark.
    window->startSearch();
    // Stopped straight after the start. The fake search returns its seven holes even if the flag
    // is up before its first turn, so there is a fresh result either way.
    window->stopSearch();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(window->stale());
    EXPECT_TRUE(labelText("staleNote").isEmpty());
    EXPECT_TRUE(exportsEnabled());
}

TEST_F(MostHolesWindowTest, StopEndsTheSearchWithItsBestSoFarAndSaysWhen)
{
    const EndlessSearch search;
    window->setSearch(search);
    QSignalSpy ended(window.get(), &MostHolesWindow::searchEnded);
    window->startSearch();
    EXPECT_TRUE(window->searching());
    EXPECT_FALSE(find<QPushButton>("searchButton")->isEnabled());
    // The progress reaches the window while the search runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelText("bestCount") == "7 trous"; }));
    // The search reports a fraction of 0.5, so the bar must stand at half or beyond.
    EXPECT_GE(find<QProgressBar>("progress")->value(), find<QProgressBar>("progress")->maximum() / 2);
    // Proves that the count above came from a progress report and not from a finished result.
    EXPECT_FALSE(*search.ended);

    find<QPushButton>("stopButton")->click();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_TRUE(*search.ended);
    EXPECT_FALSE(window->searching());
    ASSERT_TRUE(window->result());
    EXPECT_EQ(window->result()->holes.size(), 7u);
    // The elapsed time differs from run to run, so the pattern takes any number with a decimal
    // comma and one digit after it, such as "0,3 s".
    EXPECT_TRUE(QRegularExpression("^Arrêtée à \\d+,\\d s — meilleure disposition trouvée : 7 trous$")
                    .match(labelText("status"))
                    .hasMatch())
        << labelText("status").toStdString();
    EXPECT_EQ(find<QTableView>("coordinates")->model()->rowCount(), 7);
    // Row 1 is the second hole of sevenHoles(), the one at (6, 0).
    EXPECT_EQ(cell(1, 1), "6,00");
    EXPECT_EQ(cell(1, 2), "0,00");
}

// No search is injected here, so the one that the window starts with runs.
TEST_F(MostHolesWindowTest, ArreterReachesTheRealSearch)
{
    window->setLengths({"180", "5", "0"}); // a plate on which the search has work for long
    // Ten minutes, against a wait of one minute below: an end within that minute cannot come from
    // the budget running out.
    find<QDoubleSpinBox>("seconds")->setValue(600);
    QSignalSpy ended(window.get(), &MostHolesWindow::searchEnded);
    window->startSearch();
    // A first count proves that the search is under way; a stop sent earlier might show only that
    // a search can be stopped before it starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !labelText("bestCount").isEmpty(); }, 20000));
    find<QPushButton>("stopButton")->click();
    // Far less than the budget: the search heard the stop.
    ASSERT_TRUE(ended.wait(60000));
    ASSERT_TRUE(window->result());
    EXPECT_GE(window->result()->holes.size(), 1117u); // the lattice on this plate
    // A search cut short must still hand over a layout that respects the plate, the hole size and
    // the gap.
    EXPECT_TRUE(packing::isValidLayout(window->result()->plate, window->result()->holes));
}

TEST_F(MostHolesWindowTest, ClosingOrDestroyingNeverWaitsForTheSearch)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        // A new one for each pass, since the gate of the last pass is already open.
        const DeafSearch search;
        window->setSearch(search);
        window->startSearch();
        // Waits for the first report, so the window is closed or destroyed while the search is
        // held at its gate and not before it has begun.
        ASSERT_TRUE(QTest::qWaitFor([&] { return labelText("bestCount") == "7 trous"; }));
        if (destroy)
            window.reset();
        else
            window->close();
        // Back on the user-interface thread while the search still runs.
        EXPECT_FALSE(*search.ended);
        if (!destroy) {
            EXPECT_FALSE(window->isVisible());
        }
        // Lets the search go on. It then reports progress once more and returns a result, with the
        // window closed in one pass and gone in the other.
        search.gate->set_value();
        ASSERT_TRUE(QTest::qWaitFor([&] { return search.ended->load(); }, 10000));
        // Delivers whatever the search has queued for this thread, so that a late report aimed at
        // the destroyed window would surface here and not in a later test.
        QCoreApplication::processEvents();
        if (!destroy) {
            // The closed window is replaced, and so destroyed, to give the second pass a fresh
            // one. After the second pass the pointer stays null, which TearDown's reset accepts.
            window = makeWindow();
            window->show();
        }
    }
    // The pool's thread is done with the search before the next test starts.
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(MostHolesWindowTest, ErrorsEndInTheErrorBox)
{
    struct Case {
        const char* outer;
        MostHolesWindow::Search search;
        const char* message;
    };
    // The first two cases are refused for their text, with advice only where another separator
    // would make a number. The last two throw on the search's side: an ordinary exception shows
    // its own text with a full stop added, "panne" giving "panne.", while running out of memory
    // has a sentence of its own.
    const Case cases[] = {
        {"abc", budgetedSearch, "Diamètre extérieur : 'abc' n'est pas un nombre."},
        {"1.5", budgetedSearch, "Diamètre extérieur : '1.5' n'est pas un nombre — tapez 1,5."},
        {"48",
         [](const SearchTexts&, const SearchLimits&, const MostHolesWindow::Progress&,
            const std::atomic<bool>*) -> SearchedLayout { throw std::runtime_error("panne"); },
         "panne."},
        {"48",
         [](const SearchTexts&, const SearchLimits&, const MostHolesWindow::Progress&,
            const std::atomic<bool>*) -> SearchedLayout { throw std::bad_alloc(); },
         "Mémoire insuffisante."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.errors.clear();
        window->setLengths({c.outer, "5", "1"});
        window->setSearch(c.search);
        window->startSearch();
        // Polls the state instead of waiting for searchEnded. qWaitFor tests its condition first,
        // so a search refused on the spot passes just as one that fails later does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->searching(); }, 30000));
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_EQ(dialogs.errors.front().toStdString(), c.message);
        // None of the four cases produces a result on this window, which is why the exports below
        // can say that nothing has been calculated yet.
        EXPECT_FALSE(window->result());
        EXPECT_TRUE(find<QPushButton>("searchButton")->isEnabled());
        EXPECT_TRUE(find<QLineEdit>("outerDiameter")->isEnabled());
        EXPECT_FALSE(exportsEnabled());

        // Nothing to export, and no path is asked for.
        dialogs.errors.clear();
        window->exportCsv();
        window->saveTable();
        // One message for each of the two calls, in the same words although one exports and the
        // other saves.
        EXPECT_EQ(dialogs.errors,
                  std::vector<QString>(2, "Rien n'est exporté : aucun calcul n'a encore été fait."));
        EXPECT_TRUE(dialogs.pathProposed.empty());
    }
}

TEST_F(MostHolesWindowTest, RemembersItsBudgetAndSizeAndTakesTheCliBudget)
{
    SearchLimits heard;
    // Holds a reference to a local of the test. That works because searchAndWait() returns after
    // the search has ended, so the value is also written before it is read.
    window->setSearch([&heard](const SearchTexts&, const SearchLimits& limits,
                               const MostHolesWindow::Progress&, const std::atomic<bool>*) {
        heard = limits;
        return sevenHoles();
    });
    // An hour must fit the field's range: a spin box clamps what it is given, and a lower maximum
    // would show up as a smaller value heard by the search.
    find<QDoubleSpinBox>("seconds")->setValue(3600);
    ASSERT_TRUE(searchAndWait());
    EXPECT_EQ(heard.seconds, 3600);

    find<QDoubleSpinBox>("seconds")->setValue(7.5);
    window->resize(800, 420);
    // Escape closes it, as it closes the preview.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    // The first window is closed but still alive, so its budget and size must have been stored on
    // closing or earlier, not in its destructor.
    const std::unique_ptr<MostHolesWindow> next = makeWindow();
    EXPECT_EQ(next->findChild<QDoubleSpinBox*>("seconds")->value(), 7.5);
    EXPECT_EQ(next->size(), QSize(800, 420));
    // Smaller than its first size, still.
    EXPECT_LT(next->minimumSizeHint().width(), 1000);
}

// The problem is nullopt for a text that is accepted, otherwise the complete message expected.
struct LengthCase {
    const char* text;
    const char* separator;
    std::optional<std::string> problem;
};

class LengthProblem : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthProblem, NamesTheFieldAndTheSeparatorToType)
{
    EXPECT_EQ(lengthProblem("Diamètre trou", GetParam().text, GetParam().separator),
              GetParam().problem);
}

// The message quotes the text as typed, spaces included, while the advice is trimmed: " 2.5E3 " is
// quoted with its spaces and answered with "tapez 2,5E3". Spaces around a valid number are
// accepted.
INSTANTIATE_TEST_SUITE_P(Texts, LengthProblem, ::testing::Values(
    LengthCase{"1,5", ",", std::nullopt},
    LengthCase{" 12 ", ",", std::nullopt},
    LengthCase{"1.5", ",", "Diamètre trou : '1.5' n'est pas un nombre — tapez 1,5"},
    LengthCase{"1,5", ".", "Diamètre trou : '1,5' n'est pas un nombre — tapez 1.5"},
    LengthCase{" 2.5E3 ", ",", "Diamètre trou : ' 2.5E3 ' n'est pas un nombre — tapez 2,5E3"},
    // Swapping the separator would not make a number of it: no advice.
    LengthCase{"1.5.2", ",", "Diamètre trou : '1.5.2' n'est pas un nombre"},
    LengthCase{"1,5.2", ",", "Diamètre trou : '1,5.2' n'est pas un nombre"},
    LengthCase{"abc", ",", "Diamètre trou : 'abc' n'est pas un nombre"},
    LengthCase{"", ",", "Diamètre trou : '' n'est pas un nombre"}));

struct FitCase {
    double plate;
    double hole;
    double gap;
};

class DrawingFit : public ::testing::TestWithParam<FitCase> {};

// The plate fills the picture whatever its size: its outline spans nearly the whole width and
// stays inside, above the caption.
TEST_P(DrawingFit, ThePlateOutlineFillsThePicture)
{
    // A single hole in the middle is enough, since only the outermost dark pixels are measured.
    // kGreen has a grey value of 160 × 16 / 32 = 80 and so counts as dark too, but the hole lies
    // inside the outline and cannot move the bounds.
    SearchedLayout layout;
    layout.plate = {GetParam().plate, GetParam().hole, GetParam().gap};
    layout.holes = {{0, 0}};
    for (const int side : {300, 600}) {
        SCOPED_TRACE(side);
        // The caption is left empty so that its letters are not taken for part of the outline.
        const QImage picture = searchedLayoutPicture(layout, {side, side}, kGreen, QString());
        // Starts with the bounds inside out, so the first dark pixel sets all four. If there is
        // none, right stays at -1 and the assertion below stops the test.
        int left = side, right = -1, top = side, bottom = -1;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (qGray(picture.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GT(left, 0);
        EXPECT_GT(top, 0);
        EXPECT_LT(right, side - 1);
        EXPECT_LT(bottom, side - 1);
        // At least 270 of 300 pixels, or 540 of 600.
        EXPECT_GE(right - left, side * 9 / 10);
        EXPECT_LE(std::abs((right - left) - (bottom - top)), 2) << "a circle, not an ellipse";
    }
}

INSTANTIATE_TEST_SUITE_P(Plates, DrawingFit, ::testing::Values(
    FitCase{25, 10, 0}, FitCase{200, 12, 1}, FitCase{1000, 5, 1}));

// The window opened from the main window's canvas.
class MostHolesFromTheMainWindow : public WindowTest {
protected:
    // The settings are cleared before the base class sets up, so that what it creates does not
    // start from the unit or paper chosen in an earlier test.
    void SetUp() override
    {
        clearScratchSettings();
        WindowTest::SetUp();
    }

    // Waits until the window system reports the window as active, then processes the remaining
    // events so that the handlers of the activation have run. A failed assertion leaves this
    // helper only, not the test that called it.
    void activate(QWidget& w)
    {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QCoreApplication::processEvents();
    }

    // Searches the canvas's actions and one level of submenus, and returns the first match. A text
    // found nowhere fails the test and gives null.
    QAction* menuAction(const QString& text)
    {
        for (QAction* action : find<PlateCanvas>("Pb1")->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu())
                for (QAction* inner : action->menu()->actions())
                    if (inner->text() == text)
                        return inner;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    // Looks among the form's children, so it depends on the window being owned by the form. It
    // gives null if the action created none.
    MostHolesWindow* open()
    {
        menuAction(QStringLiteral("Chercher le plus de trous\u2026"))->trigger();
        return form->findChild<MostHolesWindow*>();
    }
};

TEST_F(MostHolesFromTheMainWindow, TakesTheFieldsAndChangesNothingOfTheMainWindow)
{
    // Queued before the click, which asks for the colour. The blue is used further down to tell
    // the main window's colour from a default one.
    dialogs.colourAnswers = {QColor(0, 0, 255)};
    click("Button5");
    field("S_Dled")->setText("5"); // typed, not calculated
    // Taken before the window opens. The same panes, picture and caption are read again after a
    // whole search to show that nothing leaked back.
    const std::vector<std::string> rings = paneLines("M1");
    const std::vector<std::string> coordinates = paneLines("M2");
    const QImage before = picture();
    const QString count = caption();

    MostHolesWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->findChild<QLineEdit*>("outerDiameter")->text(), "200");
    // The 5 that was just typed, although the main window has not calculated with it: the fields
    // are taken over and not the last result.
    EXPECT_EQ(window->findChild<QLineEdit*>("holeDiameter")->text(), "5");
    EXPECT_EQ(window->findChild<QLineEdit*>("gap")->text(), "1");

    window->findChild<QLineEdit*>("outerDiameter")->setText("48");
    window->setSearch(budgetedSearch);
    QSignalSpy ended(window, &MostHolesWindow::searchEnded);
    window->startSearch();
    ASSERT_TRUE(ended.wait(30000));
    // Drawn in the main window's hole colour.
    EXPECT_TRUE(window->findChild<SearchDrawing*>("drawing")->picture() ==
                searchedLayoutPicture(*window->result(), {1000, 1000}, rgb(0, 0, 255),
                                      QStringLiteral("Ø 48 — trous Ø 5 — écart 1")));

    EXPECT_EQ(paneLines("M1"), rings);
    EXPECT_EQ(paneLines("M2"), coordinates);
    EXPECT_TRUE(picture() == before);
    EXPECT_EQ(caption(), count);
    EXPECT_EQ(field("S_Dext")->text(), "200");
    EXPECT_EQ(form->CouleurTrou(), rgb(0, 0, 255));

    // A second opening brings the same window forward, its fields as the user left them.
    window->findChild<QLineEdit*>("gap")->setText("2");
    EXPECT_EQ(open(), window);
    EXPECT_EQ(window->findChild<QLineEdit*>("outerDiameter")->text(), "48");
    EXPECT_EQ(window->findChild<QLineEdit*>("gap")->text(), "2");
    EXPECT_EQ(form->findChildren<MostHolesWindow*>().size(), 1);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(MostHolesFromTheMainWindow, SharesTheUnitAndPaperWithTheCanvasMenu)
{
    MostHolesWindow* window = open();
    ASSERT_NE(window, nullptr);
    auto* unit = window->findChild<QComboBox*>("unit");
    auto* paper = window->findChild<QComboBox*>("paper");
    EXPECT_EQ(unit->currentText(), "Millimètres (mm)");
    EXPECT_EQ(paper->currentText(), "A4");
    EXPECT_EQ(paper->itemText(2), "Lettre US (Letter)");

    menuAction(QStringLiteral("Pouces (in)"))->trigger();
    EXPECT_EQ(unit->currentText(), "Pouces (in)");

    paper->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
    // so the signal is sent by hand.
    emit paper->activated(2);
    EXPECT_TRUE(menuAction(QStringLiteral("Lettre US (Letter)"))->isChecked());
    EXPECT_FALSE(menuAction(QStringLiteral("A4"))->isChecked());

    // One setting: the next session starts with both choices.
    const ExportChoices next;
    // A newly made ExportChoices reads the stored settings, so both the unit chosen in the menu
    // and the paper chosen in the window must have been saved already.
    EXPECT_EQ(next.unit(), LengthUnit::Inch);
    EXPECT_EQ(next.paper(), drilling::Paper::Letter);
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

// Replaces the field's text by real key presses. Unlike setText, they emit textEdited and pass
// through the intermediate texts, as a user's typing would.
void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The pixels of the fixing holes' grey; the outlines' antialiasing gives a few of them too.
int greyPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == qRgb(160, 160, 160);
    return count;
}

// The plate's features: refused before any search, drawn as soon as they are valid, and
// handed to the search as typed.
TEST_F(MostHolesWindowTest, RealPlateFieldsAreCheckedDrawnAndSearched)
{
    // Filled by the search function and read only once the search has ended or was refused, so the
    // test and the search do not use it at the same time.
    std::vector<SearchTexts> searched;
    window->setSearch([&](const SearchTexts& texts, const SearchLimits&,
                          const MostHolesWindow::Progress&, const std::atomic<bool>*) {
        searched.push_back(texts);
        return sevenHoles();
    });
    type(find<QLineEdit>("margin"), "-1");
    EXPECT_EQ(labelText("featuresRefusal"), "La marge doit être positive ou nulle.");
    // The refusal holds for a start from code too: nothing runs and the search function is not
    // called.
    window->startSearch();
    EXPECT_FALSE(window->searching());
    EXPECT_TRUE(searched.empty());

    type(find<QLineEdit>("margin"), "1,5");
    type(find<QLineEdit>("opening"), "12");
    find<QSpinBox>("fixingCount")->setValue(3);
    type(find<QLineEdit>("fixingDiameter"), "3");
    type(find<QLineEdit>("boltCircle"), "38");
    type(find<QLineEdit>("fixingAngle"), "90");
    EXPECT_EQ(labelText("featuresRefusal"), "");
    // The plate as it will be cut, before any search: its fixing holes in grey.
    SearchedLayout plate;
    // The same features given as numbers. They fit: the fixing holes reach 38 / 2 + 1.5 = 20.5
    // from the centre, and the margin leaves 24 - 1.5 = 22.5.
    plate.plate = {48, 5, 1, {1.5, 12, packing::FixingCircle{3, 3, 38, 90}}};
    const QImage shown = find<SearchDrawing>("drawing")->picture();
    const QSize size(SearchDrawing::kPictureSize, SearchDrawing::kPictureSize);
    EXPECT_TRUE(shown == searchedLayoutPicture(plate, size, kGreen, layoutCaption(plate, ",")));
    EXPECT_EQ(layoutCaption(plate, ","), QStringLiteral("Ø 48 — trous Ø 5 — écart 1 — marge 1,5 — "
                                                        "ouverture Ø 12 — 3 fixations Ø 3 sur Ø 38"));
    // Three discs of about 30 pixels' radius.
    EXPECT_GT(greyPixels(shown), 3 * 2000);
    // Without the features only antialiasing leaves any of this grey. Its limit of 200 is far
    // below the 6000 required above, so that count must come from the discs, each about 2800
    // pixels.
    plate.plate.features = {};
    EXPECT_LT(greyPixels(searchedLayoutPicture(plate, size, kGreen, {})), 200);

    ASSERT_TRUE(searchAndWait());
    ASSERT_EQ(searched.size(), 1u);
    EXPECT_EQ(searched[0].margin, "1,5");
    EXPECT_EQ(searched[0].opening, "12");
    // The four fixing fields reach the search as one text, joined by colons.
    EXPECT_EQ(searched[0].fixings, "3:3:38:90");

    // The holes would now reach 47 / 2 + 1.5 = 25 from the centre, beyond the plate's radius of
    // 24.
    type(find<QLineEdit>("boltCircle"), "47");
    EXPECT_EQ(labelText("featuresRefusal"), "Les trous de fixation débordent de la plaque.");
}

// The smallest plate for seven holes of the window's d and e, in the window's separator, and
// "Mettre dans D" puts it into the window's D field; a new search can follow.
TEST_F(MostHolesWindowTest, SmallestPlatePanelFindsThePlateAndPutsItIntoD)
{
    find<QDoubleSpinBox>("seconds")->setValue(1);
    find<QSpinBox>("holeCount")->setValue(7);
    auto* panel = find<SmallestPlatePanel>("smallestPlate");
    auto* use = find<QPushButton>("useDiameterButton");
    // There is no plate to put into D until a search has found one.
    EXPECT_FALSE(use->isEnabled());
    QSignalSpy ended(panel, &SmallestPlatePanel::searchEnded);
    QTest::mouseClick(find<QPushButton>("plateSearchButton"), Qt::LeftButton);
    // The same button starts and stops the search, and its text says which of the two a click
    // does.
    EXPECT_EQ(find<QPushButton>("plateSearchButton")->text(), QStringLiteral("Arrêter"));
    ASSERT_TRUE(ended.wait(30000));
    // Six around one: three pitches of 6, less the gap.
    EXPECT_EQ(labelText("plateFound"), QStringLiteral("7 trous, plaque \u00d8 17,000000"));
    ASSERT_TRUE(use->isEnabled());
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("outerDiameter")->text(), QStringLiteral("17,000000"));
    EXPECT_TRUE(find<QPushButton>("plateSearchButton")->isEnabled());
    // The layout found is the window's result, ready to export: a search on that plate need
    // not find it again.
    ASSERT_TRUE(window->result());
    EXPECT_EQ(window->result()->holes.size(), 7u);
    EXPECT_EQ(window->result()->plate.plateDiameter, 17.0);
    EXPECT_FALSE(window->stale());
    EXPECT_TRUE(exportsEnabled());
    EXPECT_EQ(labelText("bestCount"), QStringLiteral("7 trous"));
    EXPECT_EQ(labelText("comparison"), QStringLiteral("7 trous, plaque \u00d8 17,000000"));
    EXPECT_EQ(labelText("status"), QStringLiteral("Plus petite plaque pour 7 trous, mise dans D"));
    EXPECT_EQ(cell(6, 0), QStringLiteral("7"));
    // Once the fields change, it no longer describes them.
    type(find<QLineEdit>("holeDiameter"), "4");
    EXPECT_TRUE(window->stale());
    EXPECT_FALSE(exportsEnabled());
    // Put back, so that the error below comes from the gap alone.
    type(find<QLineEdit>("holeDiameter"), "5");

    // A count the lengths cannot hold apart: the error in the panel, nothing to put into D.
    find<QLineEdit>("gap")->setText(QStringLiteral("-5"));
    QTest::mouseClick(find<QPushButton>("plateSearchButton"), Qt::LeftButton);
    // A search that fails ends with the same signal as one that succeeds.
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(labelText("plateFound"),
              QStringLiteral("Le diamètre des trous plus l'écart doit être strictement positif."));
    // The plate found earlier is no longer on offer after the failure.
    EXPECT_FALSE(use->isEnabled());
}

// The panel searches with the window's margin, which "Mettre dans D" keeps with the layout;
// a plate with an opening or fixings has no search, and says why.
TEST_F(MostHolesWindowTest, SmallestPlatePanelKeepsTheMarginAndRefusesAnOpening)
{
    find<QDoubleSpinBox>("seconds")->setValue(1);
    find<QSpinBox>("holeCount")->setValue(7);
    type(find<QLineEdit>("margin"), "1,5");
    auto* panel = find<SmallestPlatePanel>("smallestPlate");
    QSignalSpy ended(panel, &SmallestPlatePanel::searchEnded);
    QTest::mouseClick(find<QPushButton>("plateSearchButton"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(30000));
    // 17 and twice the margin.
    EXPECT_EQ(labelText("plateFound"), QStringLiteral("7 trous, plaque \u00d8 20,000000"));
    QTest::mouseClick(find<QPushButton>("useDiameterButton"), Qt::LeftButton);
    ASSERT_TRUE(window->result());
    // The margin belongs to the layout that was taken over; without it the validity check below
    // would measure against the whole plate.
    EXPECT_EQ(window->result()->plate.features.margin, 1.5);
    EXPECT_TRUE(packing::isValidLayout(window->result()->plate, window->result()->holes));

    // The layout found is only the window's while the fields say what it was searched with.
    QTest::mouseClick(find<QPushButton>("plateSearchButton"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(30000));
    // Changed between the search and the click. D still receives the plate that was found with
    // 1,5, but the result is marked stale because the fields now say 1.
    type(find<QLineEdit>("margin"), "1");
    QTest::mouseClick(find<QPushButton>("useDiameterButton"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("outerDiameter")->text(), QStringLiteral("20,000000"));
    EXPECT_TRUE(window->stale());

    type(find<QLineEdit>("opening"), "4");
    // Kept to show that a refusal emits no searchEnded. It comes during the click itself, so
    // nothing has to be waited for.
    const int endedBefore = static_cast<int>(ended.size());
    QTest::mouseClick(find<QPushButton>("plateSearchButton"), Qt::LeftButton);
    EXPECT_FALSE(panel->searching());
    EXPECT_EQ(static_cast<int>(ended.size()), endedBefore);
    EXPECT_EQ(labelText("plateFound"),
              QStringLiteral("La plus petite plaque se cherche sur une plaque pleine : videz "
                             "l'ouverture centrale et les fixations."));
    EXPECT_FALSE(find<QPushButton>("useDiameterButton")->isEnabled());
}

// While it runs, the panel's button stops the search, which ends with its best plate.
TEST_F(MostHolesWindowTest, SmallestPlateSearchStopsOnItsButton)
{
    // A budget of 60 seconds, with a stop that must take effect within 20: an end in that time is
    // not the budget running out.
    find<QDoubleSpinBox>("seconds")->setValue(60);
    find<QSpinBox>("holeCount")->setValue(300);
    auto* panel = find<SmallestPlatePanel>("smallestPlate");
    auto* button = find<QPushButton>("plateSearchButton");
    QSignalSpy ended(panel, &SmallestPlatePanel::searchEnded);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(panel->searching());
    EXPECT_EQ(button->text(), QStringLiteral("Arrêter"));
    // Keeps the event loop turning while the search gets under way, so the stop meets a search in
    // progress.
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(button->text(), QStringLiteral("Chercher la plaque"));
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(panel->found());
    // Stopping early may cost plate size but not holes: the best plate so far still carries all
    // 300 that were asked for.
    EXPECT_EQ(panel->found()->layout.holes.size(), 300u);
    EXPECT_TRUE(packing::isValidLayout(panel->found()->layout.plate, panel->found()->layout.holes));
    EXPECT_TRUE(find<QPushButton>("useDiameterButton")->isEnabled());
}

// Closing the window while the panel searches closes it at once: the search is only told to
// stop, and ends on its own thread.
TEST_F(MostHolesWindowTest, ClosingDuringASmallestPlateSearchNeverWaits)
{
    // A long budget and 2000 holes keep the search busy, so it is still at work when the window
    // goes.
    find<QDoubleSpinBox>("seconds")->setValue(30);
    find<QSpinBox>("holeCount")->setValue(2000);
    QTest::mouseClick(find<QPushButton>("plateSearchButton"), Qt::LeftButton);
    ASSERT_TRUE(find<SmallestPlatePanel>("smallestPlate")->searching());
    window.reset();
    // Back on the user-interface thread while the search still ends on the pool's thread.
    EXPECT_GT(QThreadPool::globalInstance()->activeThreadCount(), 0);
    // Lets the stopped search leave the pool before the next test begins. waitForDone gives false
    // after 30 seconds, so a search that ignored the stop fails here.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
}

} // namespace
} // namespace cercles::testing
