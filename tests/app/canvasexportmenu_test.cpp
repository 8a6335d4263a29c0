/*
 * Drives the canvas's context menu on a real `TForm1` and checks what each entry asks, writes and
 * reports. `ScriptedDialogs` takes the place of the save, question, error and about boxes: it
 * gives prepared answers and keeps what it was asked. Each test gets a cleared settings store, an
 * empty temporary folder and a form that has already run once, with lengths 200, 12 and 1. Most
 * tests then go through `exportTo`, which sets the save answer and triggers the action, and
 * compare the file, the status note and the recorded dialogs.
 */
#include "app/aboutbox.h"
#include "app/canvasexportmenu.h"
#include "app/dialogs.h"
#include "app/platecanvas.h"
#include "app/tform1.h"

#include "engine/linestore.h"
#include "app/exportchoices.h"
#include "app/statusnote.h"
#include "support/fakedialogs.h"
#include "support/scratchsettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

using namespace cercles;

namespace {

// Answers every save dialog with one path (none: cancelled), and keeps what was asked.
class ScriptedDialogs final : public cercles::testing::WindowDialogs {
public:
    struct SaveRequest {
        QString proposed;
        QString suffix;
        QString filter;
    };

    std::optional<QColor> askColour(QWidget*, const QColor&) override { return std::nullopt; }
    // Records the request before answering, so a cancelled dialog counts too. Queued answers go
    // first, then `answer` serves each further dialog until a test changes it; with no value
    // there, the dialog is cancelled.
    std::optional<QString> askSavePath(QWidget*, const SaveQuestion& question) override
    {
        requests.push_back({question.proposed, question.defaultSuffix, question.filter});
        if (!laterAnswers.empty()) {
            const QString next = laterAnswers.front();
            laterAnswers.pop_front();
            return next;
        }
        return answer;
    }
    // Keeps title and text as one string, joined by a bar, so that a test can compare both at
    // once.
    bool askYesNo(QWidget*, const QString& title, const QString& question) override
    {
        questions.push_back(title + QLatin1Char('|') + question);
        return replace;
    }
    void showError(QWidget*, const QString&, const QString& message) override
    {
        errors.push_back(message);
    }
    void showAbout(QWidget*, const QString& title, const QString& text) override
    {
        abouts.push_back(title + QLatin1Char('|') + text);
    }
    std::vector<QString> abouts;

    std::optional<QString> answer;
    std::deque<QString> laterAnswers; // answered before `answer`, one per dialog
    bool replace = true;
    std::vector<QString> questions;
    std::vector<SaveRequest> requests;
    std::vector<QString> errors;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CanvasExportMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // `QApplication` keeps references to these for as long as it lives, so they are static.
        static int argc = 1;
        static char name[] = "app_export_tests";
        static char* argv[] = {name, nullptr};
        // A process can hold only one application object. It is made if none exists yet and left
        // alive for the suites that follow.
        if (!QApplication::instance())
            new QApplication(argc, argv);
        cercles::testing::useScratchSettings();
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Each test starts from a first session: no folder, unit or paper chosen yet.
        cercles::testing::clearScratchSettings();
        // The comma is the decimal separator handed to the form, which is why the tests type 5,5.
        form = std::make_unique<TForm1>(dialogs, QStringLiteral(","));
        form->FormActivate(); // the first picture, holes in red
        ASSERT_TRUE(dialogs.errors.empty());
    }

    // Dereferenced without a check, so a canvas no longer named Pb1 would crash the tests instead
    // of failing them.
    PlateCanvas& canvas() { return *form->findChild<PlateCanvas*>(QStringLiteral("Pb1")); }
    QLineEdit& field(const char* name)
    {
        return *form->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Looks through the canvas's own actions and one level of submenus, where the units and papers
    // are. The text must match exactly, including the single ellipsis character; null when nothing
    // matches.
    QAction* action(const QString& text)
    {
        for (QAction* candidate : canvas().actions()) {
            if (candidate->text() == text)
                return candidate;
            if (QMenu* menu = candidate->menu())
                for (QAction* inner : menu->actions())
                    if (inner->text() == text)
                        return inner;
        }
        return nullptr;
    }
    // Chooses `name` in the save dialog and triggers the action.
    QString exportTo(const QString& actionText, const QString& name)
    {
        const QString path = folder.filePath(name);
        // Stays set after the call, so a later dialog in the same test gets this path again unless
        // the test changes it.
        dialogs.answer = path;
        QAction* chosen = action(actionText);
        // An EXPECT and a check, since ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(chosen, nullptr) << actionText.toStdString();
        if (chosen)
            chosen->trigger();
        return path;
    }

    QString note() const { return form->findChild<StatusNote*>("statusNote")->text(); }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    // Declared last so that it is destroyed first, while the dialogs and the folder it was used
    // with still exist.
    std::unique_ptr<TForm1> form;
};

TEST_F(CanvasExportMenuTest, OffersItsActionsInTheCanvasContextMenu)
{
    EXPECT_EQ(canvas().contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    // Separators and submenus are left out, so only the direct entries are compared, in menu
    // order.
    for (QAction* a : canvas().actions())
        if (!a->isSeparator() && !a->menu())
            texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Exporter en DXF\u2026"),
                                  QStringLiteral("Exporter en SVG\u2026"),
                                  QStringLiteral("Exporter en CSV\u2026"),
                                  QStringLiteral("Gabarit de perçage (PDF)\u2026"),
                                  QStringLiteral("Programme de perçage (G-code)\u2026"),
                                  QStringLiteral("Enregistrer l'image\u2026"),
                                  QStringLiteral("Copier l'image"),
                                  QStringLiteral("Chercher le plus de trous\u2026"),
                                  QStringLiteral("À propos de Cercles\u2026")}));
}

TEST_F(CanvasExportMenuTest, AboutNamesTheVersionTheLicenceAndQt)
{
    action(QStringLiteral("À propos de Cercles\u2026"))->trigger();
    ASSERT_EQ(dialogs.abouts.size(), 1u);
    const QString& about = dialogs.abouts.front();
    // The recorded string begins with the box's title and the bar, then the text's first line,
    // which must hold the version and nothing more.
    EXPECT_TRUE(about.startsWith(
        QStringLiteral("À propos de Cercles|Cercles " CERCLES_PROJECT_VERSION "\n")))
        << about.toStdString();
    EXPECT_TRUE(
        about.contains(QStringLiteral("GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)")));
    // `qVersion` gives the version of the Qt library running, not the one compiled against.
    EXPECT_TRUE(about.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.requests.empty());

    // The about box shows the program's icon, built into the program when the desktop's theme
    // does not have it: drawn, not an empty pixmap.
    const QImage icon = programIcon().pixmap(64, 64).toImage();
    // Stops here on an empty image, whose pixels could not be read.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(32, 32), QColor(0xc8, 0x10, 0x2e)); // the centre hole
}

TEST_F(CanvasExportMenuTest, EachSaveProposesTheLengthsNameInTheLastFolderAndSaysItSaved)
{
    struct Case {
        const char* action;
        const char* suffix;
        QByteArray start;
    };
    // `start` is the first bytes expected in the file, enough to tell that each action wrote its
    // own format.
    const Case cases[] = {
        {"Exporter en DXF\u2026", "dxf", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n"},
        {"Exporter en SVG\u2026", "svg", "<?xml version=\"1.0\""},
        {"Exporter en CSV\u2026", "csv", "N,Cercle,X (mm),Y (mm),Diam. (mm)\r\n0,0,"},
        {"Gabarit de perçage (PDF)\u2026", "pdf", "%PDF-"},
        {"Enregistrer l'image\u2026", "png", "\x89PNG\r\n"},
    };
    // The first dialog of a session without a saved folder starts in the home folder.
    QString expectedFolder = QDir::homePath();
    // The cases run in one session on purpose: the first expects the home folder, the later ones
    // the folder the case before saved to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Only this case's dialog must be left to count.
        dialogs.requests.clear();
        // The name as typed, without its extension.
        exportTo(QString::fromUtf8(c.action), QStringLiteral("plaque"));
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].suffix, QString::fromLatin1(c.suffix));
        EXPECT_TRUE(dialogs.requests[0].filter.endsWith(QStringLiteral("(*.") + c.suffix + ')'))
            << dialogs.requests[0].filter.toStdString();
        // The name is made of the three lengths of the run: 200, 12 and 1.
        EXPECT_EQ(dialogs.requests[0].proposed,
                  QDir(expectedFolder).filePath(QStringLiteral("plaque_200_12_1.") + c.suffix));
        // The answer was plain "plaque", so finding plaque.dxf shows that the suffix was added.
        const QString written = folder.filePath(QStringLiteral("plaque.") + c.suffix);
        EXPECT_TRUE(contents(written).startsWith(c.start)) << written.toStdString();
        EXPECT_EQ(note(), QStringLiteral("Enregistré : plaque.") + c.suffix);
        EXPECT_TRUE(dialogs.errors.empty());
        // Every later dialog starts where the last file went.
        expectedFolder = folder.path();
    }
    // Each case has its own suffix, so the one typed name makes five different files and no
    // replace question comes up.
    EXPECT_TRUE(dialogs.questions.empty()) << "no file was there to replace";

    // The folder is the user's setting: a later session starts there too.
    EXPECT_EQ(ExportChoices().folder(), folder.path());

    // Decimals keep the decimal comma in the proposed name.
    field("S_Dled").setText(QStringLiteral("5,5"));
    // Runs the layout with the new length, as typing in the field alone does not.
    form->Button2Click();
    dialogs.requests.clear();
    // A name typed with its extension this time.
    exportTo(QStringLiteral("Exporter en CSV\u2026"), QStringLiteral("b.csv"));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].proposed, folder.filePath(QStringLiteral("plaque_200_5,5_1.csv")));
}

TEST_F(CanvasExportMenuTest, AnExistingFileIsReplacedOnlyAfterTheQuestion)
{
    const QString path = folder.filePath(QStringLiteral("p.dxf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing flushes the text to disk, where the export and `contents` will find it.
    old.close();

    // "Non" brings the dialog back, proposing the name refused; a cancel there keeps the file.
    dialogs.replace = false;
    // The first dialog gets the existing path from the queue. The question is answered no, a
    // second dialog opens, and the empty `answer` cancels it: hence one question and two requests.
    dialogs.laterAnswers = {path};
    dialogs.answer.reset();
    action(QStringLiteral("Exporter en DXF\u2026"))->trigger();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0],
              QStringLiteral("Cercles dans un cercle|Le fichier « p.dxf » existe déjà.\nVoulez-vous "
                             "le remplacer ?"));
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].proposed, path);
    EXPECT_EQ(contents(path), "old");

    // "Oui" replaces it; the name typed without its extension names the same file.
    dialogs.replace = true;
    exportTo(QStringLiteral("Exporter en DXF\u2026"), QStringLiteral("p"));
    // The list still holds the question from the first half, so 2 means one new question. It was
    // asked although "p" was typed, so the check is made on the name with its suffix.
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(contents(path).startsWith("  0\r\nSECTION"));
    EXPECT_TRUE(dialogs.errors.empty());
}

// The exports come from the last run; the menu never runs a new one.
TEST_F(CanvasExportMenuTest, ExportsTheLastRunWithoutRecomputing)
{
    // Changes the field without running the layout, so the form still holds the results for 200.
    field("S_Dext").setText(QStringLiteral("100"));
    const QString path = exportTo(QStringLiteral("Exporter en CSV\u2026"), QStringLiteral("p.csv"));
    // Splitting after the final line feed leaves one empty piece, so 173 holes give 1 + 173 + 1 =
    // 175 pieces.
    const QList<QByteArray> records = contents(path).split('\n');
    EXPECT_EQ(records.size(), 1 + 173 + 1); // header, the holes, nothing after the last CR LF
    EXPECT_EQ(form->coordinateLines().size(), 173u);
    EXPECT_EQ(form->Dext(), 200.0);
}

TEST_F(CanvasExportMenuTest, AfterAFailedRunSaysWhyAndWritesNothing)
{
    // Not a number, so the run below stops with an error, whose text the export messages must
    // quote.
    field("S_Dled").setText(QStringLiteral("abc"));
    form->Button2Click();
    ASSERT_EQ(dialogs.errors.size(), 1u); // the run's own error box
    dialogs.requests.clear();

    for (const char* name : {"Exporter en DXF\u2026", "Exporter en SVG\u2026", "Exporter en CSV\u2026",
                             "Gabarit de perçage (PDF)\u2026"}) {
        SCOPED_TRACE(name);
        // Clears the run's own error, then that of each earlier case, so the one left is from this
        // export.
        dialogs.errors.clear();
        exportTo(QString::fromUtf8(name), QStringLiteral("rien"));
        EXPECT_TRUE(dialogs.requests.empty()) << "no file is asked for";
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_EQ(dialogs.errors[0],
                  QStringLiteral("Rien n'est exporté : le dernier calcul s'est arrêté sur "
                                 "l'erreur « 'abc' n'est pas une valeur en virgule flottante "
                                 "correcte »."));
    }
    // Checked after the loop, so it covers the four exports together.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(CanvasExportMenuTest, ACancelledDialogWritesNothing)
{
    // No value makes the dialog answer as if cancelled.
    dialogs.answer.reset();
    action(QStringLiteral("Exporter en DXF\u2026"))->trigger();
    EXPECT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(CanvasExportMenuTest, TheUnitChosenInTheMenuIsTheOneDeclared)
{
    action(QStringLiteral("Pouces (in)"))->trigger();
    const QByteArray dxf =
        contents(exportTo(QStringLiteral("Exporter en DXF\u2026"), QStringLiteral("p.dxf")));
    // In DXF, $INSUNITS is 1 for inches and 4 for millimetres.
    EXPECT_TRUE(dxf.contains("$INSUNITS\r\n 70\r\n1\r\n"));
    // Choosing inches changes only the unit declared: the coordinate stays 13.0 and is not divided
    // by 25.4.
    EXPECT_TRUE(dxf.contains("TROUS\r\n 10\r\n13.0\r\n")); // the lengths as typed
    action(QStringLiteral("Millimètres (mm)"))->trigger();
    // Another file name, so this export does not meet the first file and its replace question.
    EXPECT_TRUE(contents(exportTo(QStringLiteral("Exporter en DXF\u2026"), QStringLiteral("q.dxf")))
                    .contains("$INSUNITS\r\n 70\r\n4\r\n"));
}

TEST_F(CanvasExportMenuTest, TheTemplateIsOnThePaperChosenInTheMenu)
{
    struct Case {
        const char* paper;
        const char* mediaBox;
        int pages;
    };
    // The 200 mm plate of the first run, 216 mm with its axis lines: two sheets side by side
    // in portrait A4 or Letter (190 or 196 mm wide; landscape would take two as well), one A3.
    const Case cases[] = {
        {"A3", "/MediaBox [0 0 842.000000 1191.000000]", 1},
        {"Lettre US (Letter)", "/MediaBox [0 0 612.000000 792.000000]", 2},
        {"A4", "/MediaBox [0 0 595.000000 842.000000]", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        action(QString::fromUtf8(c.paper))->trigger();
        // The first two letters give A3.pdf, Le.pdf and A4.pdf, a new file for each paper.
        const QByteArray pdf = contents(exportTo(QStringLiteral("Gabarit de perçage (PDF)\u2026"),
                                                 QString::fromUtf8(c.paper).left(2) + ".pdf"));
        // Each page carries its own media box, so the box is found as many times as there are
        // sheets.
        EXPECT_EQ(pdf.count(c.mediaBox), c.pages);
        // The newline matters: without it the search would also count the page tree's /Type
        // /Pages.
        EXPECT_EQ(pdf.count("/Type /Page\n"), c.pages);
    }
    EXPECT_TRUE(dialogs.errors.empty());
}

// Refused before a file is asked for, with the error box saying why.
TEST_F(CanvasExportMenuTest, TheTemplateRefusesAPlateItCannotPrint)
{
    struct Case {
        const char* D;
        const char* d;
        const char* e;
        const char* message;
    };
    // The second plate needs 106 sheets across at 190 mm each (20000 / 190 = 105.3), so several
    // rows of them pass 500. Its message says A4 because the cleared settings hold no choice of
    // paper.
    const Case cases[] = {
        {"0", "12", "1",
         "Rien n'est exporté : le diamètre de la plaque et celui des trous doivent être "
         "positifs."},
        {"20000", "1000", "10",
         "Gabarit de perçage impossible : la plaque demanderait plus de 500 feuilles A4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        field("S_Dext").setText(QString::fromLatin1(c.D));
        field("S_Dled").setText(QString::fromLatin1(c.d));
        field("S_Ep").setText(QString::fromLatin1(c.e));
        form->Button2Click();
        // Drops whatever the run itself reported, so that the one error counted below comes from
        // the export.
        dialogs.errors.clear();
        dialogs.requests.clear();
        exportTo(QStringLiteral("Gabarit de perçage (PDF)\u2026"), QStringLiteral("rien"));
        EXPECT_TRUE(dialogs.requests.empty()) << "no file is asked for";
        ASSERT_EQ(dialogs.errors.size(), 1u);
        // `toStdString` gives UTF-8, which the accented text of the table is compared with byte
        // for byte.
        EXPECT_EQ(dialogs.errors[0].toStdString(), c.message);
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(CanvasExportMenuTest, TheImageIsTheCanvasAsDrawn)
{
    const QImage saved(exportTo(QStringLiteral("Enregistrer l'image\u2026"),
                                QStringLiteral("p.png")));
    // An image that was not written or cannot be read has size 0 by 0 and stops the test before
    // its pixels are read.
    ASSERT_EQ(saved.size(), QSize(500, 500));
    // The first ring hole: its disc at (279, 253), its marker's arm at (272, 250); the plate
    // between the holes, and the centre mark.
    EXPECT_EQ(saved.pixel(279, 253), qRgb(255, 0, 0));
    EXPECT_EQ(saved.pixel(272, 250), qRgb(0, 0, 0));
    EXPECT_EQ(saved.pixel(250, 250), qRgb(0, 0, 0));
    EXPECT_EQ(saved.pixel(255, 255), qRgb(255, 0, 0));
    EXPECT_EQ(saved.pixel(10, 10), qRgb(255, 255, 255));
    // Both are brought to one pixel format first, since a loaded PNG may use another one and the
    // comparison would then fail on equal pictures.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              canvas().picture().convertToFormat(QImage::Format_RGB32));

    // Copying opens no save dialog, so the action is triggered directly instead of through
    // `exportTo`.
    action(QStringLiteral("Copier l'image"))->trigger();
    EXPECT_EQ(note(), QStringLiteral("Image copiée dans le presse-papiers"));
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              canvas().picture().convertToFormat(QImage::Format_RGB32));
}

} // namespace
