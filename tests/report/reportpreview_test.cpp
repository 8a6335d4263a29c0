/*
 * Drives the preview window as a user would, through its slots, keys, wheel and toolbar, and
 * checks the pages shown, the files written and the messages given. The fixture opens a window on
 * a 300-line report and hands it fake dialogs, whose answers are queued beforehand and whose
 * questions are recorded for checking. Saves and prints started from the window run as background
 * jobs, so those tests start one, wait for its outcome and then look at the file. Some hold the
 * job at its first page to examine the window meanwhile. The last tests open the preview through
 * its form, whose call blocks until the window closes.
 */
#include "previewdialogs.h"

#include "app/preview/reportpreview.h"
#include "app/preview/tf_qr.h"

#include "report/reportfile.h"
#include "support/readfile.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <sys/stat.h>

namespace {

using namespace cercles;
namespace fs = std::filesystem;
namespace fake = cercles::testing;

// The outer diameter goes into the first label, so tests can tell by it which report a window or
// file holds. The damaged-file test searches for the "13,00" written here.
report::ReportContent content(std::size_t coordinateLines, const std::string& outer = "200")
{
    report::ReportContent c;
    c.labels = {"Diam.ext.=" + outer, "Diam.trous=12", "Espace=1"};
    c.rings.appendLine("Total= " + std::to_string(coordinateLines));
    for (std::size_t i = 0; i < coordinateLines; ++i)
        c.coordinates.appendLine("1     " + std::to_string(i + 1) + "     13,00      0,00");
    return c;
}

// Name and extension appear in the dialogs as "Texte (*.txt)". CSV and HTML have no entry,
// although saving by extension still knows them.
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
        window = new ReportPreview(filters(), dialogs);
        window->setContent(content(300));
        window->resize(800, 900);
        window->show();
        // Zoom and drawing depend on the real window size, so the tests wait until the window is
        // on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The process id keeps test programs running at the same time apart. Tests within one
        // process reuse the name, which is why TearDown removes the folder.
        dir = fs::temp_directory_path() / ("cercles-preview-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // A closed window may already have deleted itself; the QPointer is then null and the
        // delete does nothing.
        delete window.data();
        fs::remove_all(dir);
    }

    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }

    // Waits for the save or print started from the preview to end; its outcome.
    std::optional<BackgroundJob::Outcome> waitForJob()
    {
        // Stays empty if the wait times out or the window vanishes. An empty optional equals no
        // Outcome, so the caller's comparison fails.
        std::optional<BackgroundJob::Outcome> outcome;
        // The job is already running when this connects. That works because jobFinished arrives
        // through the event loop, which does not run between the start and this wait.
        const auto connection = QObject::connect(
            window, &ReportPreview::jobFinished,
            [&](BackgroundJob::Outcome finished) { outcome = finished; });
        (void)QTest::qWaitFor([&] { return outcome.has_value() || window.isNull(); }, 30000);
        // The lambda refers to a local variable, so it must not outlive this call and catch the
        // signal of a later job.
        QObject::disconnect(connection);
        return outcome;
    }

    // The window keeps using this object: answers queued after its creation still reach it, so it
    // has to outlive the window.
    fake::PreviewDialogs dialogs;
    QPointer<ReportPreview> window;
    fs::path dir;
};

// The text counts pages from 1 and currentPage() from 0. Moving before the first or past the last
// page leaves the page unchanged.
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
    // At 800 by 900 the height is the tighter limit for an upright page, so showing all of it
    // takes a smaller zoom than filling the width.
    EXPECT_LT(whole, width);
    EXPECT_GT(whole, 0.1);

    window->zoomIn();
    // A zoom step leaves the fitting mode, so the chosen factor is kept from then on.
    EXPECT_EQ(window->zoomMode(), ReportPreview::ZoomMode::Factor);
    EXPECT_GT(window->zoom(), whole);
    for (int i = 0; i < 20; ++i)
        window->zoomIn();
    // Twenty steps are more than the range needs, so the zoom has to stop at its limits of 4.0 and
    // 0.25.
    EXPECT_DOUBLE_EQ(window->zoom(), 4.0);
    for (int i = 0; i < 20; ++i)
        window->zoomOut();
    EXPECT_DOUBLE_EQ(window->zoom(), 0.25);
}

TEST_F(Preview, DrawsThePageText)
{
    window->fitWholePage();
    // Lets the pending resize and layout happen before the picture is taken.
    QCoreApplication::processEvents();
    const QImage image = window->findChild<PageView*>()->grab().toImage();
    // Counts clearly dark pixels. The threshold is low because the whole page is shown small; a
    // blank page would still miss it.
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
    // Closing may hide the window or delete it, and both count as closed.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

// saveTo does its work before returning and reports failure through its result and the error text,
// so no job has to be awaited here.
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

    // The second window starts with another label and a single line, so the values checked below
    // can only have come from the file.
    const auto other = std::make_unique<ReportPreview>(filters(), dialogs);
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
    // Turns the first "13,00" into "93,00". The line still reads like a valid one, so it is the
    // checksum that has to reveal the change.
    bytes[bytes.find("13,00")] = '9';
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is opened below.
    std::ofstream(damaged, std::ios::binary) << bytes;
    const fs::path foreign = dir / "image.rapport";
    std::ofstream(foreign, std::ios::binary) << "\x89PNG\r\n\x1a\n";

    // Leaves the first page, so that a failed open which reset the position would be noticed.
    window->nextPage();
    QString error;
    EXPECT_FALSE(window->openFrom(QString::fromStdString(damaged.string()), &error));
    EXPECT_EQ(error, "Le rapport \"damaged.rapport\" est endommagé (somme de contrôle fausse) ; "
                     "il n'a pas été ouvert.");
    EXPECT_FALSE(window->openFrom(QString::fromStdString(foreign.string()), &error));
    EXPECT_EQ(error, "Le fichier \"image.rapport\" n'est pas un rapport de Cercles.");
    // After both failures the old report and page 2 must still be there.
    EXPECT_EQ(window->content().coordinates.size(), 300u);
    EXPECT_EQ(window->currentPage(), 1u);
}

TEST_F(Preview, PageFieldGoesToThePageTypedAndFollowsThePage)
{
    auto* field = window->findChild<QSpinBox*>("pageField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value(), 1);
    EXPECT_EQ(field->maximum(), 5);

    // The order matters: "1" returns to the first page, and the out-of-range "9" and "0" must then
    // leave it there. The field also has to fall back to the current page number.
    const struct {
        const char* typed;
        std::size_t page;
    } cases[] = {{"3", 2}, {"5", 4}, {"1", 0}, {"9", 0}, {"0", 0}};
    for (const auto& c : cases) {
        // Selecting the old number first makes the typed digits replace it instead of adding to
        // it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(window->currentPage(), c.page) << c.typed;
        EXPECT_EQ(field->value(), static_cast<int>(window->currentPage() + 1)) << c.typed;
    }
    window->lastPage();
    EXPECT_EQ(field->value(), 5);
    EXPECT_EQ(window->pageText(), "Page 5 / 5");

    // Once a number is entered, the page keys turn pages again.
    window->activateWindow();
    // A widget can have the keyboard focus only in an active window, so the focus checks below
    // need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("2"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window->currentPage(), 1u);
    // Return must give up the focus, or the field would go on receiving the page keys.
    EXPECT_FALSE(field->hasFocus());
    QTest::keyClick(window, Qt::Key_End);
    EXPECT_EQ(window->currentPage(), 4u);
}

TEST_F(Preview, HomeEndAndTheWheelMoveThroughThePages)
{
    auto* scroll = window->findChild<QScrollArea*>();
    scroll->setFocus();
    QTest::keyClick(scroll, Qt::Key_End);
    EXPECT_EQ(window->currentPage(), 4u);
    QTest::keyClick(scroll, Qt::Key_Home);
    EXPECT_EQ(window->currentPage(), 0u);

    // Sends one wheel event to the middle of the viewport and handles it at once. A delta of 120
    // is one notch in Qt's units; negative values scroll down.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = scroll->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    };
    // Fitting the width makes the page taller than the view, which gives the wheel something to
    // scroll before it reaches an edge.
    window->fitPageWidth();
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page must be taller than the window";
    // Within the page the wheel scrolls; past its end it turns the page, back to the top.
    wheel(-120);
    EXPECT_EQ(window->currentPage(), 0u);
    bar->setValue(bar->maximum());
    // Two halves add up to one notch: -60 and -60 make -120, and the page turns on the second
    // event. Touchpads and fine wheels send such small steps.
    wheel(-60);
    EXPECT_EQ(window->currentPage(), 0u) << "half a notch at the edge is not enough";
    wheel(-60);
    EXPECT_EQ(window->currentPage(), 1u);
    EXPECT_EQ(bar->value(), 0);
    // Back past the top: the previous page, at its bottom.
    wheel(120);
    EXPECT_EQ(window->currentPage(), 0u);
    EXPECT_EQ(bar->value(), bar->maximum());

    // Ctrl and the wheel zoom, and leave the page where it is.
    window->zoomOut();
    const double before = window->zoom();
    wheel(120, Qt::ControlModifier);
    EXPECT_GT(window->zoom(), before);
    wheel(-120, Qt::ControlModifier);
    // The first step out merely undoes the step in; the second has to bring the zoom below where
    // it started.
    wheel(-120, Qt::ControlModifier);
    EXPECT_LT(window->zoom(), before);
    EXPECT_EQ(window->currentPage(), 0u);
}

// The zoom and page texts change in length, and buttons that moved with them would slip away under
// the pointer. Positions are compared between the shortest and longest texts.
TEST_F(Preview, ToolbarStaysInPlaceWhenItsTextsChange)
{
    auto* bar = window->findChild<QToolBar*>();
    // Finds a button by its caption. An unknown caption records a failure and yields -1, so a
    // renamed action does not pass quietly.
    const auto xOf = [&](const char* text) {
        for (QAction* action : bar->actions())
            if (action->text() == QString::fromUtf8(text))
                return bar->widgetForAction(action)->x();
        ADD_FAILURE() << text;
        return -1;
    };
    // 3000 lines give page numbers of more than one digit, so the page text really grows between
    // the first and the last page.
    window->setContent(content(3000));
    ASSERT_GE(window->pageCount(), 10u);
    for (int i = 0; i < 20; ++i)
        window->zoomOut();
    // The toolbar has to be laid out again before its positions are read.
    QCoreApplication::processEvents();
    const int zoomIn = xOf("Zoom avant");
    const int next = xOf("Page suivante");
    for (int i = 0; i < 10; ++i)
        window->zoomIn();
    window->lastPage();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(window->zoom(), 4.0);
    EXPECT_EQ(xOf("Zoom avant"), zoomIn);
    EXPECT_EQ(xOf("Page suivante"), next);
}

TEST_F(Preview, UnmaximisedItFitsTheScreen)
{
    // A new window is needed because SetUp has resized the fixture's own.
    const auto fresh = std::make_unique<ReportPreview>(filters(), dialogs);
    const QRect room = fresh->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(fresh->geometry())) << room.height() << " " << fresh->height();
}

TEST_F(Preview, TitleNamesTheOpenedReport)
{
    QString error;
    ASSERT_TRUE(window->saveTo(path("plaque.rapport"), report::ReportFormat::Saved, &error));
    ASSERT_TRUE(window->openFrom(path("plaque.rapport"), &error));
    EXPECT_TRUE(window->windowTitle().startsWith("plaque.rapport"))
        << window->windowTitle().toStdString();
    // Content that did not come from a file has no name, so the title returns to the general one.
    window->setContent(content(3));
    EXPECT_EQ(window->windowTitle(), "Aperçu avant impression");
}

TEST_F(Preview, DialogsStartWhereTheLastFileWentAndProposeItsName)
{
    fs::create_directories(dir / "plaques");
    const QString plaque = QString::fromStdString((dir / "plaques" / "plaque").string());
    // The name is chosen without an extension; the text filter adds it, giving plaque.txt.
    dialogs.fileAnswers.push_back(fake::choose(plaque, "Texte (*.txt)"));
    window->save();
    ASSERT_EQ(waitForJob(), BackgroundJob::Outcome::Completed);
    EXPECT_TRUE(fs::exists(dir / "plaques" / "plaque.txt"));

    // An empty choice stands for a cancelled dialog. The question is still recorded, and
    // cancelling must not change the remembered folder or name.
    dialogs.fileAnswers.push_back([] { return std::optional<FileChoice>(); });
    window->open();
    dialogs.fileAnswers.push_back([] { return std::optional<FileChoice>(); });
    // The export entry is found by its caption and triggered like a menu click.
    QMetaObject::invokeMethod(window, [&] {
        // "Exporter" > "PDF…"
        for (QAction* action : window->findChildren<QAction*>())
            if (action->text() == QStringLiteral("PDF…"))
                action->trigger();
    });
    QCoreApplication::processEvents();

    ASSERT_EQ(dialogs.fileQuestions.size(), 3u);
    const FileQuestion& first = dialogs.fileQuestions[0];
    EXPECT_EQ(first.title, "Enregistrer le rapport");
    // Before the first save there is no earlier name, so a default one is proposed.
    EXPECT_EQ(first.name, "rapport.rapport");
    EXPECT_EQ(first.selectedFilter, "Rapport Cercles (*.rapport)");
    const QString folder = QString::fromStdString((dir / "plaques").string());
    // The base name of plaque.txt is kept and its extension replaced to suit the dialog: .rapport
    // for opening, .pdf for the export.
    const struct {
        const char* title;
        const char* name;
        const char* filter;
    } next[] = {{"Ouvrir un rapport", "plaque.rapport", "Rapport Cercles (*.rapport)"},
                {"Exporter le rapport", "plaque.pdf", "PDF (*.pdf)"}};
    for (std::size_t i = 0; i < 2; ++i) {
        // Question 0 belongs to the save above, hence the offset of one.
        const FileQuestion& asked = dialogs.fileQuestions[i + 1];
        EXPECT_EQ(asked.title, next[i].title);
        EXPECT_EQ(asked.folder, folder) << next[i].title;
        EXPECT_EQ(asked.name, next[i].name);
        EXPECT_EQ(asked.selectedFilter, next[i].filter);
    }
}

TEST_F(Preview, AnsweringNonToReplacingGoesBackToTheFileDialog)
{
    std::ofstream(dir / "r.txt") << "old";
    // The typed "r" becomes r.txt before the check for an existing file, so the question appears
    // although no file is called "r". Refusing leads to the second queued file answer.
    dialogs.fileAnswers.push_back(fake::choose(path("r"), "Texte (*.txt)"));
    dialogs.yesNoAnswers.push_back(false);
    dialogs.fileAnswers.push_back(fake::choose(path("s.txt"), "Texte (*.txt)"));
    window->save();
    ASSERT_EQ(waitForJob(), BackgroundJob::Outcome::Completed);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0],
              "Le fichier « r.txt » existe déjà.\nVoulez-vous le remplacer ?");
    ASSERT_EQ(dialogs.fileQuestions.size(), 2u);
    EXPECT_EQ(dialogs.fileQuestions[1].name, "r") << "the dialog comes back with the name typed";
    EXPECT_EQ(dialogs.fileQuestions[1].selectedFilter, "Texte (*.txt)");
    // The refused file must be untouched, and the report must be in the file chosen second.
    EXPECT_EQ(cercles::testing::readFile(dir / "r.txt"), "old");
    EXPECT_NE(cercles::testing::readFile(dir / "s.txt").find("Diam.ext.=200"), std::string::npos);
}

// The file dialog itself never asks: the name typed with its extension gets the same
// question as every other save of the program.
TEST_F(Preview, ANameTypedWithItsExtensionIsAskedAboutAsWell)
{
    std::ofstream(dir / "r.txt") << "old";
    dialogs.fileAnswers.push_back(fake::choose(path("r.txt"), "Texte (*.txt)"));
    // Agreeing leads straight to the save: one question is asked and the old text is replaced.
    dialogs.yesNoAnswers.push_back(true);
    window->save();
    ASSERT_EQ(waitForJob(), BackgroundJob::Outcome::Completed);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0],
              "Le fichier « r.txt » existe déjà.\nVoulez-vous le remplacer ?");
    EXPECT_NE(cercles::testing::readFile(dir / "r.txt").find("Diam.ext.=200"), std::string::npos);
}

TEST_F(Preview, EveryFailureOfAHandlerEndsInTheErrorBox)
{
    // Opening a named pipe for reading blocks until something writes to it. The window has to
    // notice what kind of file it is, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "tube.rapport").c_str(), 0600), 0);
    // The answers are used in the order queued: memory shortage, a standard exception, a thrown
    // int that is no exception class, then the pipe. The three saves take the first ones and the
    // open takes the last.
    dialogs.fileAnswers.push_back([]() -> std::optional<FileChoice> { throw std::bad_alloc(); });
    dialogs.fileAnswers.push_back(
        []() -> std::optional<FileChoice> { throw std::runtime_error("Panne"); });
    dialogs.fileAnswers.push_back([]() -> std::optional<FileChoice> { throw 42; });
    dialogs.fileAnswers.push_back(fake::choose(path("tube.rapport")));
    window->nextPage();
    window->save();
    window->save();
    window->save();
    window->open();
    ASSERT_EQ(dialogs.errors.size(), 4u);
    EXPECT_EQ(dialogs.errors[0], "Mémoire insuffisante.");
    // The exception said "Panne"; the box ends it with a full stop.
    EXPECT_EQ(dialogs.errors[1], "Panne.");
    EXPECT_EQ(dialogs.errors[2], "Erreur inattendue.");
    EXPECT_EQ(dialogs.errors[3], "Impossible d'ouvrir le fichier \"" + path("tube.rapport") +
                                     "\". C'est un tube, pas un fichier.");
    EXPECT_EQ(window->content().coordinates.size(), 300u);
    EXPECT_EQ(window->currentPage(), 1u);
}

TEST_F(Preview, CancelledSaveLeavesTheOldFile)
{
    std::ofstream(dir / "r.rapport") << "old";
    // The job is cancelled after one page, while the report has five, so it stops in the middle of
    // writing.
    dialogs.progress.cancelAfter(1);
    ASSERT_TRUE(window->startSave(path("r.rapport"), report::ReportFormat::Saved));
    // The result is delivered by the event loop, so the window still counts as busy directly after
    // the start.
    EXPECT_TRUE(window->busy());
    EXPECT_EQ(waitForJob(), BackgroundJob::Outcome::Cancelled);
    EXPECT_EQ(dialogs.progress.pagesSeen(), 1u);
    // A cancelled save must not touch the existing file, and since the user asked for it, no error
    // box appears.
    EXPECT_EQ(cercles::testing::readFile(dir / "r.rapport"), "old");
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(window->busy());
    ASSERT_EQ(dialogs.progressTitles.size(), 1u);
    EXPECT_EQ(dialogs.progressTitles[0], "Enregistrement du rapport");
}

// The folder "absent" does not exist. Starting still succeeds, because the file is created inside
// the job, and the failure comes back as its outcome.
TEST_F(Preview, AFailedBackgroundSaveEndsInTheErrorBox)
{
    ASSERT_TRUE(window->startSave(path("absent/r.txt"), report::ReportFormat::Text));
    EXPECT_EQ(waitForJob(), BackgroundJob::Outcome::Failed);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].startsWith("Impossible de créer le fichier"))
        << dialogs.errors[0].toStdString();
    EXPECT_FALSE(window->busy());
}

TEST_F(Preview, ARunningSaveKeepsTheReportItStartedWith)
{
    std::ofstream(dir / "autre.rapport", std::ios::binary)
        << report::reportFileBytes(content(4, "9"));
    // Looks the action up by caption on each call, so its state is read afresh before and after
    // the job.
    const auto enabled = [&](const char* text) {
        for (QAction* action : window->findChildren<QAction*>())
            if (action->text() == QString::fromUtf8(text))
                return action->isEnabled();
        ADD_FAILURE() << text;
        return false;
    };
    // Must be set before the start: the job then stops at its first page until release(), so the
    // steps below surely happen while it is running.
    dialogs.progress.holdAtFirstPage();
    ASSERT_TRUE(window->startSave(path("r.rapport"), report::ReportFormat::Saved));
    ASSERT_TRUE(dialogs.progress.waitForFirstPage());
    EXPECT_FALSE(enabled("Enregistrer…"));
    EXPECT_FALSE(enabled("Imprimer…"));
    // Refilled meanwhile (a second "Imprime") or another report opened: the save goes on with
    // what it started with, and no second job starts beside it.
    window->setContent(content(2, "7"));
    QString error;
    EXPECT_TRUE(window->openFrom(path("autre.rapport"), &error)) << error.toStdString();
    // A start during a running job is refused with false and leaves no file, as checked further
    // down.
    EXPECT_FALSE(window->startSave(path("other.rapport"), report::ReportFormat::Saved));
    // Without this the job would stay at its first page and the wait below would time out.
    dialogs.progress.release();
    ASSERT_EQ(waitForJob(), BackgroundJob::Outcome::Completed);
    const report::ReportContent saved = report::readReportFile((dir / "r.rapport").string());
    // The file has the label and the 300 lines from the start of the save, while the window
    // already shows the report opened last, with 9.
    EXPECT_EQ(saved.labels[0], "Diam.ext.=200");
    EXPECT_EQ(saved.coordinates.size(), 300u);
    EXPECT_FALSE(fs::exists(dir / "other.rapport"));
    EXPECT_EQ(window->content().labels[0], "Diam.ext.=9");
    EXPECT_TRUE(enabled("Enregistrer…"));
    EXPECT_TRUE(enabled("Imprimer…"));
}

TEST_F(Preview, ClosingDuringASaveCancelsItThenCloses)
{
    std::ofstream(dir / "r.rapport") << "old";
    bool closed = false;
    QObject::connect(window, &ReportPreview::closed, [&] { closed = true; });
    dialogs.progress.holdAtFirstPage();
    ASSERT_TRUE(window->startSave(path("r.rapport"), report::ReportFormat::Saved));
    ASSERT_TRUE(dialogs.progress.waitForFirstPage());
    // close() returns while the job is still held, so the window may not report itself closed yet.
    // Closing asks the job to cancel and completes once it has stopped.
    window->close();
    EXPECT_FALSE(closed) << "the window waits for the save to stop";
    dialogs.progress.release();
    // Waits for the closed signal, not for the job, because the window may be gone by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 30000));
    EXPECT_EQ(cercles::testing::readFile(dir / "r.rapport"), "old");
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Preview, PrintsOffTheEventLoopThroughThePrintDialog)
{
    // The fake print dialog sends the output to this file, so no printer is needed.
    dialogs.printTo = path("p.pdf");
    window->print();
    ASSERT_EQ(waitForJob(), BackgroundJob::Outcome::Completed);
    // The print dialog is told the number of pages, which it needs for a page range.
    ASSERT_EQ(dialogs.printPageCounts, std::vector<int>{5});
    EXPECT_EQ(cercles::testing::readFile(dir / "p.pdf").rfind("%PDF-", 0), 0u);
    EXPECT_EQ(dialogs.progressTitles, std::vector<QString>{"Impression du rapport"});

    // Cancelled in the print dialog: nothing runs.
    dialogs.printTo.reset();
    window->print();
    EXPECT_FALSE(window->busy());
    // The count is unchanged from the first print, so no second progress dialog was opened.
    EXPECT_EQ(dialogs.progressTitles.size(), 1u);
}

TEST(ResolveSavePath, ExtensionFirstThenTheChosenFilter)
{
    const auto all = filters();
    // A known extension wins over the filter and keeps its case. ".v2" is not known, so the
    // filter's extension is added after it. A filter that matches no entry gives no format and
    // leaves the path alone.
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
        // The path is passed in and changed in place, so a fresh copy is needed for each case.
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
    // preview() does not return until its window closes, so the checks are queued beforehand and
    // run inside its event loop. They also close the window, which lets preview() return.
    QTimer::singleShot(0, [&] {
        ReportPreview* window = form.previewWindow();
        ASSERT_NE(window, nullptr);
        // Gathered into one flag because the window can no longer be inspected once preview() has
        // returned.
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

namespace {

TEST(ReportForm, EachPreviewsDialogsStartWhereTheLastOneLeft)
{
    const fs::path dir =
        fs::temp_directory_path() / ("cercles-report-form-" + std::to_string(::getpid()));
    fs::create_directories(dir / "plaques");
    std::ofstream(dir / "plaques" / "plaque.rapport", std::ios::binary)
        << report::reportFileBytes(content(3));

    fake::PreviewDialogs dialogs;
    TF_Qr form;
    form.setDialogs(dialogs);
    // Queues one action and then the close, and opens the preview, so each call goes through the
    // whole life of one preview window.
    const auto previewDoing = [&](void (ReportPreview::*action)()) {
        QTimer::singleShot(0, [&] {
            ReportPreview* window = form.previewWindow();
            ASSERT_NE(window, nullptr);
            (window->*action)();
            window->close();
        });
        form.preview();
        // A deferred delete would otherwise wait for an event loop. Carrying it out now removes
        // the closed window, so what the next preview knows must have been kept outside it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    dialogs.fileAnswers.push_back(
        fake::choose(QString::fromStdString((dir / "plaques" / "plaque.rapport").string())));
    // The first preview opens a file in "plaques"; the second, a new window, asks where to save
    // and is cancelled.
    previewDoing(&ReportPreview::open);
    dialogs.fileAnswers.push_back([] { return std::optional<FileChoice>(); });
    previewDoing(&ReportPreview::save);

    ASSERT_EQ(dialogs.fileQuestions.size(), 2u);
    // The second question must start in the folder, and with the name, of the file opened in the
    // first preview.
    EXPECT_EQ(dialogs.fileQuestions[1].folder, QString::fromStdString((dir / "plaques").string()));
    EXPECT_EQ(dialogs.fileQuestions[1].name, "plaque.rapport");
    EXPECT_TRUE(dialogs.errors.empty());
    fs::remove_all(dir);
}

} // namespace
