/*
 * Exercises the drilling-program entry of the canvas menu on a TForm1, with scripted dialogs in
 * place of real ones. A test queues its answers in DrillDialogs, fires the menu action through
 * trigger(), then reads back what the dialogs were offered, the errors shown and the file left in
 * a temporary folder. Answers must be queued before the trigger, because a dialog that finds its
 * queue empty fails the test and answers as a cancel would. The scratch settings are emptied
 * before the form is built, so the first offer in a test is the set of defaults.
 */
#include "app/platecanvas.h"
#include "app/tform1.h"

#include "support/fakedialogs.h"
#include "support/gcodereplay.h"
#include "support/scratchsettings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

using namespace cercles;

namespace {

// Answers the parameters dialog and the save dialog from queues, and keeps what they were
// offered.
class DrillDialogs final : public cercles::testing::WindowDialogs {
public:
    std::optional<QColor> askColour(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QString> askSavePath(QWidget*, const SaveQuestion& question) override
    {
        filters.push_back(question.filter);
        if (paths.empty()) {
            // ADD_FAILURE does not leave the function, so an answer is still needed; nullopt lets
            // the export go on as after a cancel.
            ADD_FAILURE() << "unexpected save dialog";
            return std::nullopt;
        }
        const auto answer = paths.front();
        paths.pop_front();
        return answer;
    }
    std::optional<drill::DrillParameters>
    askDrillParameters(QWidget*, const drill::DrillParameters& initial, LengthUnit unit) override
    {
        offered.push_back(initial);
        units.push_back(unit);
        if (parameters.empty()) {
            ADD_FAILURE() << "unexpected drilling program dialog";
            return std::nullopt;
        }
        const auto answer = parameters.front();
        parameters.pop_front();
        return answer;
    }
    void showError(QWidget*, const QString&, const QString& message) override
    {
        errors.push_back(message);
    }
    void showAbout(QWidget*, const QString&, const QString&) override {}

    // An entry of nullopt is a cancelled dialog, which is expected; an empty queue is a dialog
    // that should not have opened.
    std::deque<std::optional<QString>> paths;
    std::deque<std::optional<drill::DrillParameters>> parameters;
    std::vector<drill::DrillParameters> offered;
    std::vector<LengthUnit> units;
    std::vector<QString> filters;
    std::vector<QString> errors;
};

class DrillProgramMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv, so they are static and outlive this
        // function.
        static int argc = 1;
        static char name[] = "app_export_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The remembered parameters go to the scratch folder, never the user's settings.
        cercles::testing::useScratchSettings();
        // Must come before the form is built, or parameters chosen in an earlier test could be
        // offered in place of the defaults.
        cercles::testing::clearScratchSettings();
        form = std::make_unique<TForm1>(dialogs, QStringLiteral(","));
        form->FormActivate();
    }

    void TearDown() override { form.reset(); }

    // Finds the action by its visible text. The handlers run inside trigger(), so the dialogs are
    // answered and the file is written when this returns.
    void trigger()
    {
        auto* canvas = form->findChild<PlateCanvas*>(QStringLiteral("Pb1"));
        for (QAction* action : canvas->actions()) {
            if (action->text() == QStringLiteral("Programme de perçage (G-code)\u2026")) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no drilling program in the canvas menu";
    }

    // Gives an empty array when the file cannot be opened, which the checks on the program's
    // content then report.
    QByteArray contents(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    DrillDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(DrillProgramMenuTest, AsksTheParametersThenTheFileAndRemembersThem)
{
    // The depth of 2.5 comes back below as a hole bottom of -2.5, and the canned cycle as G98 G81.
    drill::DrillParameters chosen = drill::defaultDrillParameters(LengthUnit::Millimetre);
    chosen.depth = 2.5;
    chosen.cycle = drill::DrillCycle::Canned;
    chosen.origin = drill::ProgramOrigin::Corner;
    dialogs.parameters.push_back(chosen);
    // The answer has no extension, yet the file is read back as plaque.nc: the export adds the
    // suffix.
    dialogs.paths.push_back(folder.filePath(QStringLiteral("plaque")));
    trigger();
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0], drill::defaultDrillParameters(LengthUnit::Millimetre));
    EXPECT_EQ(dialogs.units[0], LengthUnit::Millimetre);
    EXPECT_EQ(dialogs.filters, std::vector<QString>{QStringLiteral("Programme G-code (*.nc)")});
    EXPECT_TRUE(dialogs.errors.empty());

    const QByteArray program = contents(QStringLiteral("plaque.nc"));
    const cercles::testing::Replay replay = cercles::testing::replayProgram(program.toStdString());
    EXPECT_EQ(replay.faults, std::vector<std::string>{});
    EXPECT_EQ(replay.holes.size(), 173u); // the window's 200 / 12 / 1
    for (const cercles::testing::DrilledHole& hole : replay.holes)
        EXPECT_DOUBLE_EQ(hole.bottom, -2.5);
    EXPECT_TRUE(program.contains("G98 G81 "));

    // Cancelled the next time: the dialog offered what was chosen, and nothing is written.
    dialogs.parameters.push_back(std::nullopt);
    // Without this the first export's file would hide whether the cancelled run wrote one. No path
    // is queued either, so a save dialog would fail the test.
    QFile::remove(folder.filePath(QStringLiteral("plaque.nc")));
    trigger();
    ASSERT_EQ(dialogs.offered.size(), 2u);
    EXPECT_EQ(dialogs.offered[1], chosen);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("plaque.nc"))));
    EXPECT_TRUE(dialogs.paths.empty());
}

TEST_F(DrillProgramMenuTest, AfterAFailedRunSaysWhyBeforeAnyDialog)
{
    form->findChild<QLineEdit*>(QStringLiteral("S_Dled"))->setText(QStringLiteral("abc"));
    form->Button2Click();
    ASSERT_EQ(dialogs.errors.size(), 1u); // the run's own error box
    // Cleared so that the count below covers the export's refusal alone.
    dialogs.errors.clear();
    trigger();
    EXPECT_TRUE(dialogs.offered.empty());
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0],
              QStringLiteral("Rien n'est exporté : le dernier calcul s'est arrêté sur "
                             "l'erreur « 'abc' n'est pas une valeur en virgule flottante "
                             "correcte »."));
}

} // namespace
