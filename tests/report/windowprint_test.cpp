/*
 * Drives the main window through its own fields and buttons and checks what reaches the print
 * preview. The fixture shows the form and waits for its first layout run, which gives a known ring
 * total. Each test then edits fields, clicks Button3 through a helper and inspects the preview
 * from a callback that runs while that click is still in progress. The callback has to close the
 * preview, since the click comes back only afterwards.
 */
#include "app/activationrule.h"
#include "app/dialogs.h"
#include "support/fakedialogs.h"
#include "app/preview/tf_qr.h"
#include "app/tform1.h"

#include "engine/linestore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace cercles;

std::string lastLine(const LineStore& lines)
{
    // An empty store gives an empty string; without the guard it would be asked for a line before
    // its first.
    return lines.empty() ? std::string() : std::string(lines.line(lines.size() - 1));
}

class WindowPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global must be set before the first click on Button3, and TearDown clears it while
        // reportForm still exists.
        F_Qr = &reportForm;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The first run hangs on activation, so the ring lines are read only after it. The total
        // of 173 is the baseline that later tests compare with.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.activationRule().activatedOnce(); }));
        ASSERT_EQ(lastLine(form.ringLines()), "Total= 173");
    }
    void TearDown() override { F_Qr = nullptr; }

    template <typename T>
    T* child(const char* name)
    {
        // findChild gives null unless both the object name and T match, and the callers
        // dereference the result at once.
        return form.findChild<T*>(QString::fromLatin1(name));
    }

    // Clicks "Imprime" and runs `whileOpen` once the preview is up; returns whether the click
    // came back only after the preview had closed.
    bool printWith(std::function<void(ReportPreview&)> whileOpen)
    {
        bool closedBeforeReturn = false;
        // Queued before the click, because the click does not return while the preview is open;
        // the event loop running inside it fires this timer. The captured locals are still alive
        // then.
        QTimer::singleShot(0, [&] {
            ReportPreview* window = reportForm.previewWindow();
            ASSERT_NE(window, nullptr);
            QObject::connect(window, &ReportPreview::closed, [&] { closedBeforeReturn = true; });
            whileOpen(*window);
        });
        child<QPushButton>("Button3")->click();
        return closedBeforeReturn;
    }

    // Members are built in this order: form takes dialogs in its constructor, so dialogs comes
    // first.
    cercles::testing::FakeDialogs dialogs;
    TForm1 form{dialogs, QStringLiteral(",")};
    TF_Qr reportForm;
};

TEST_F(WindowPrint, FillsTheReportFromTheLastRunNotFromEditedFields)
{
    child<QLineEdit>("S_Dext")->setText(QStringLiteral("150"));
    child<QLineEdit>("S_Ep")->setText(QStringLiteral("2,50"));
    // Copied while the preview is open, so that the checks can run after it has closed.
    report::ReportContent shown;
    EXPECT_TRUE(printWith([&](ReportPreview& window) {
        shown.labels = window.content().labels;
        report::copyLines(shown.rings, window.content().rings);
        report::copyLines(shown.coordinates, window.content().coordinates);
        window.close();
    }));
    // The edits to 150 and 2,50 were never computed, so the labels keep 200 and 1.
    EXPECT_EQ(shown.labels,
              (std::array<std::string, 3>{"Diam.ext.=200", "Diam.trous=12", "Espace=1"}));
    EXPECT_EQ(shown.rings.lines(), form.ringLines().lines());
    EXPECT_EQ(lastLine(shown.rings), "Total= 173");
    EXPECT_EQ(shown.coordinates.lines(), form.coordinateLines().lines());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(WindowPrint, LengthsUseTheDecimalSeparatorAndTheGeneralFormat)
{
    child<QLineEdit>("S_Ep")->setText(QStringLiteral("2,50"));
    child<QLineEdit>("S_Dled")->setText(QStringLiteral("0,00005"));
    // The report takes its values from the last run, so the edits need one before printing.
    child<QPushButton>("Button2")->click();
    std::array<std::string, 3> labels;
    printWith([&](ReportPreview& window) {
        labels = window.content().labels;
        window.close();
    });
    EXPECT_EQ(labels[1], "Diam.trous=5E-5");
    EXPECT_EQ(labels[2], "Espace=2,5");
}

TEST_F(WindowPrint, MainWindowStaysUsableAndItsRunsLeaveTheReportAlone)
{
    std::size_t reportRings = 0;
    std::string windowTotalDuringPreview;
    EXPECT_TRUE(printWith([&](ReportPreview& window) {
        child<QLineEdit>("S_Dext")->setText(QStringLiteral("100"));
        QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
        windowTotalDuringPreview = lastLine(form.ringLines());
        reportRings = window.content().rings.size();
        window.close();
    }));
    EXPECT_NE(windowTotalDuringPreview, "Total= 173") << "Calcul did not run during the preview";
    EXPECT_EQ(reportRings, 10u);
}

TEST_F(WindowPrint, ClosingThePreviewRunsTheLayoutAgain)
{
    printWith([&](ReportPreview& window) {
        // Typed, not computed: only a new run shows it in the tables.
        child<QLineEdit>("S_Dext")->setText(QStringLiteral("100"));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        // Closing it here lets the pending click return, so a failure does not hang the test.
        if (window.isVisible()) {
            ADD_FAILURE() << "Escape left the preview open";
            window.close();
        }
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastLine(form.ringLines()) != "Total= 173"; }))
        << "no layout run after the preview closed";
    EXPECT_TRUE(form.isActiveWindow());
}

TEST_F(WindowPrint, SecondImprimeRefillsTheOpenPreviewAndBringsItForward)
{
    ReportPreview* first = nullptr;
    ReportPreview* second = nullptr;
    std::string secondLabel;
    const bool returnedAfterClose = printWith([&](ReportPreview& window) {
        first = &window;
        child<QLineEdit>("S_Dext")->setText(QStringLiteral("100"));
        child<QPushButton>("Button2")->click();
        // Queued before the second click; it writes to variables of the test body, which outlive
        // this callback.
        QTimer::singleShot(0, [&] {
            second = reportForm.previewWindow();
            secondLabel = second->content().labels[0];
            second->close();
        });
        child<QPushButton>("Button3")->click();
    });
    EXPECT_TRUE(returnedAfterClose);
    EXPECT_EQ(first, second);
    EXPECT_EQ(secondLabel, "Diam.ext.=100");
}

} // namespace
