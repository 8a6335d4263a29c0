/*
 * Checks which ways of activating the main window run the layout again: returning from another
 * window of the program does, returning from a modal dialog or another application does not. The
 * tests spoil a field, move the focus and see whether an error box came up. Most moves go through
 * real windows; leaving the program is played by calling the activation rule directly.
 */
#include "windowfixture.h"

#include "app/activationrule.h"

#include <QDialog>

namespace cercles::testing {
namespace {

// Whether the window ran its layout since the field was spoiled: a run would now fail and
// show an error box.
class Activation : public WindowTest {
protected:
    void spoilField() { field("S_Dled")->setText("spoilt"); }
    bool ranSinceSpoilt() const { return !dialogs.errors.empty(); }

    void activate(QWidget& window)
    {
        window.activateWindow();
        // A failed ASSERT leaves only this helper, not the test. The events are then drained so
        // that work queued by the activation is done before the caller looks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
    }
};

TEST_F(Activation, ComingBackFromAnotherWindowOfTheProgramRunsTheLayout)
{
    QWidget preview;
    preview.setWindowTitle("preview");
    preview.show();
    activate(preview);
    field("S_Dext")->setText("100");
    activate(*form);
    EXPECT_TRUE(dialogs.errors.empty());
    expectShows(Arrangement::Concentric, "100", "12", "1", kRed);

    // Each return counts, closed or not.
    activate(preview);
    // Spoilt while the preview is active, so the return to the form is what meets the bad value.
    spoilField();
    preview.close();
    activate(*form);
    EXPECT_TRUE(ranSinceSpoilt());
}

TEST_F(Activation, KeepsTheChosenColour)
{
    dialogs.colourAnswers = {QColor(0, 0, 255)};
    click("Button5");
    QWidget preview;
    preview.show();
    activate(preview);
    field("S_Dext")->setText("150");
    activate(*form);
    EXPECT_EQ(form->CouleurTrou(), rgb(0, 0, 255));
    expectShows(Arrangement::Concentric, "150", "12", "1", rgb(0, 0, 255));
}

TEST_F(Activation, ModalDialogClosingDoesNotCount)
{
    spoilField();
    QDialog dialog(form.get());
    dialog.setModal(true);
    dialog.show();
    activate(dialog);
    dialog.hide();
    activate(*form);
    EXPECT_FALSE(ranSinceSpoilt());
}

TEST_F(Activation, ReturningFromAnotherApplicationDoesNotCount)
{
    spoilField();
    ActivationRule& rule = form->activationRule();
    // Null tells the rule that no window of the program has the focus.
    rule.focusMovedTo(nullptr);
    rule.focusMovedTo(form->windowHandle());
    EXPECT_FALSE(ranSinceSpoilt());

    // But a window of the program that was active before counts.
    QWidget preview;
    preview.show();
    activate(preview);
    rule.focusMovedTo(nullptr);
    rule.focusMovedTo(form->windowHandle());
    EXPECT_TRUE(ranSinceSpoilt());
}

TEST_F(Activation, ErrorsOfAnActivationRunAreShown)
{
    QWidget preview;
    preview.show();
    activate(preview);
    field("S_Ep")->setText("1,2,3");
    activate(*form);
    ASSERT_EQ(dialogs.errors.size(), 1U);
    EXPECT_EQ(dialogs.errors[0],
              QStringLiteral("'1,2,3' n'est pas une valeur en virgule flottante correcte."));
}

} // namespace
} // namespace cercles::testing
