/*
 * Saves the window's tables through its buttons, Button1 for the ring table and Button4 for the
 * coordinate table, and checks the bytes on disk, the error messages and whether the layout is
 * recomputed afterwards. A test sets dialogs.pathAnswers before it clicks, because the click
 * itself asks for the path. An edit of S_Dext made before the click tells whether a recompute took
 * place: after a failed save the caption still reads 173 trous.
 */
#include "windowfixture.h"

#include "engine/tablefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace cercles::testing {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which would read as
    // no bytes.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failure here leaves this helper but not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class Saving : public WindowTest {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // Each test gets a fresh folder, removed with the fixture, so the checks that count files
    // start from none.
    QTemporaryDir folder;
};

TEST_F(Saving, RingTableIsWrittenInWindows1252WithCrLf)
{
    dialogs.pathAnswers = {path("anneaux.txt")};
    click("Button1");
    const QByteArray bytes = contents(path("anneaux.txt"));
    // The degree sign must be the single byte B0; in UTF-8 it would take two.
    EXPECT_TRUE(bytes.startsWith("           C      Diam.   Nbr   Angle\r\n"
                                 "Cercle 0         0       1      0 \r\n"
                                 "Cercle 1   26,00   6   60,00\xB0\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nTotal= 173\r\n"));
    // Equal counts of CRLF and of bare LF prove that no line ends with LF alone.
    EXPECT_EQ(bytes.count("\r\n"), 10);
    EXPECT_EQ(bytes.count('\n'), 10);
    EXPECT_EQ(bytes.toStdString(), tableFileBytes(form->ringLines()));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(dialogs.suffixes, std::vector<QString>{QStringLiteral("txt")});
    // Saved again over the same file: replaced without asking, as the original program does.
    dialogs.pathAnswers = {path("anneaux.txt")};
    click("Button1");
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(contents(path("anneaux.txt")).toStdString(), tableFileBytes(form->ringLines()));
}

TEST_F(Saving, CoordinateTableOfTheHoneycomb)
{
    // The layout is picked by its position in the group, so reordering the buttons of Rg1 changes
    // what is tested.
    find<QWidget>("Rg1")->findChildren<QAbstractButton*>().at(1)->click();
    dialogs.pathAnswers = {path("coordonnees.txt")};
    click("Button4");
    const QByteArray bytes = contents(path("coordonnees.txt"));
    QByteArray expected;
    for (const std::string& line : paneLines("M2"))
        expected += QByteArray::fromStdString(line) + "\r\n";
    EXPECT_EQ(bytes, expected);
    // Without a minimum size, an empty pane and an empty file would match and the test would pass.
    EXPECT_GT(bytes.size(), 1000);
}

TEST_F(Saving, HoldsTheTableShownAndThenRecomputes)
{
    field("S_Dext")->setText("100");
    dialogs.pathAnswers = {path("anneaux")};
    click("Button1");
    // The default extension was added, the file is the table as it was, and the window then
    // ran the layout from the edited field.
    EXPECT_TRUE(contents(path("anneaux.txt")).endsWith("Total= 173\r\n"));
    EXPECT_FALSE(QFile::exists(path("anneaux")));
    expectShows(Arrangement::Concentric, "100", "12", "1", kRed);
}

TEST_F(Saving, CancelWritesNothingButRecomputes)
{
    field("S_Dext")->setText("100");
    // An empty optional stands for a cancelled dialog. Unlike a failed save, it still lets the
    // recompute go on.
    dialogs.pathAnswers = {std::nullopt};
    click("Button4");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(dialogs.errors.empty());
    expectShows(Arrangement::Concentric, "100", "12", "1", kRed);
}

TEST_F(Saving, ReplacesAnExistingFileWithoutAsking)
{
    // The old content is far longer than the table, so any of it left behind the new bytes would
    // break the comparison.
    writeFile(path("t.txt"), QByteArray(100000, 'x'));
    dialogs.pathAnswers = {path("t.txt")};
    click("Button1");
    EXPECT_EQ(contents(path("t.txt")).toStdString(), tableFileBytes(form->ringLines()));
    // Hidden files are counted too, so a leftover temporary file would make this 2.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Saving, EachDialogRemembersItsOwnPath)
{
    // The answers are used in order: a.txt and b.txt for the two clicks of Button1, then a cancel
    // for Button4.
    dialogs.pathAnswers = {path("a.txt"), path("b.txt"), std::nullopt};
    click("Button1");
    click("Button1");
    click("Button4");
    ASSERT_EQ(dialogs.pathProposed.size(), 3U);
    EXPECT_EQ(dialogs.pathProposed[0], QString());
    EXPECT_EQ(dialogs.pathProposed[1], path("a.txt"));
    // Button4 has not saved yet, so it proposes nothing rather than the b.txt just chosen through
    // Button1.
    EXPECT_EQ(dialogs.pathProposed[2], QString());
    EXPECT_TRUE(QFile::exists(path("b.txt")));
}

TEST_F(Saving, FolderThatDoesNotExistShowsTheErrorAndDoesNotRecompute)
{
    const QString target = path("absent/t.txt");
    field("S_Dext")->setText("100");
    dialogs.pathAnswers = {target};
    click("Button1");
    ASSERT_EQ(dialogs.errors.size(), 1U);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("Impossible de créer le fichier \"%1\". "
                                                "Le chemin d'accès spécifié est introuvable.")
                                     .arg(QFileInfo(target).absoluteFilePath()));
    // S_Dext already holds 100, so the old count shows that the error stopped the handler before
    // the recompute.
    EXPECT_EQ(caption(), QStringLiteral("173 trous"));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(Saving, RelativePathIsShownAbsoluteInTheMessage)
{
    dialogs.pathAnswers = {QStringLiteral("no-such-folder-here/t.txt")};
    click("Button4");
    ASSERT_EQ(dialogs.errors.size(), 1U);
    // The user typed a relative path; the message must show it resolved against the current
    // directory.
    EXPECT_TRUE(dialogs.errors[0].contains(
        QStringLiteral("\"%1\"").arg(QDir::current().absoluteFilePath("no-such-folder-here/t.txt"))))
        << dialogs.errors[0].toStdString();
}

// A write that fails half-way (here: a file-size limit smaller than the table) reports the
// write error and leaves the file that was there untouched, with no partial file beside it.
TEST_F(Saving, FailedWriteLeavesTheOldFileAsItWas)
{
    writeFile(path("t.txt"), "old table\r\n");
    field("S_Dext")->setText("100");
    dialogs.pathAnswers = {path("t.txt")};

    // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write returns an error that the program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Lowering the soft limit alone leaves the hard one in place, so the process may raise it
    // again afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    click("Button4");
    // The limit is restored before the assertions, since a failing ASSERT returns at once and
    // would leave later tests with the small limit.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);

    ASSERT_EQ(dialogs.errors.size(), 1U);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("Erreur d'écriture dans le flux."));
    EXPECT_EQ(contents(path("t.txt")), QByteArray("old table\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(caption(), QStringLiteral("173 trous"));
}

} // namespace
} // namespace cercles::testing
