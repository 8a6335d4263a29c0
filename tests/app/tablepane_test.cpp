/*
 * Drives a TablePane with simulated keys and mouse events and checks its scrolling, selection,
 * wrapping and clipboard text. The fixture shows the pane at a fixed size and font size, and
 * fill() replaces its lines. Expected scroll positions are worked out from visibleRows(), so they
 * follow the real font metrics instead of fixed row counts.
 */
#include "app/tablepane.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace cercles {
namespace {

class Pane : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane.resize(249, 209);
        QFont font = pane.font();
        font.setPixelSize(16);
        pane.setFont(font);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }

    // Lines are numbered from 0, so fill(5, "ab ") gives "ab 0" to "ab 4". Pending events are then
    // processed so that the scroll bar is up to date before a test reads it.
    void fill(int count, const std::string& prefix = "ligne ")
    {
        pane.clear();
        for (int i = 0; i < count; ++i)
            pane.appendLine(prefix + std::to_string(i));
        QCoreApplication::processEvents();
    }

    int visibleRows() const
    {
        // Two pixels of the height are not available to rows, and the division drops a partly
        // visible row: a height of 209 with a spacing of 19 gives 207 / 19 = 10.
        return (pane.viewport()->height() - 2) / pane.fontMetrics().lineSpacing();
    }

    TablePane pane;
};

TEST_F(Pane, ScrollsByLinesUpToTheLastPage)
{
    fill(1000);
    QScrollBar* bar = pane.verticalScrollBar();
    const int lastPage = 1000 - visibleRows();
    EXPECT_EQ(bar->maximum(), lastPage);
    QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(pane.firstVisibleLine(), static_cast<std::size_t>(lastPage));
    QTest::keyClick(&pane, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(pane.firstVisibleLine(), 0U);

    // The caret moving down scrolls only once it would leave the pane.
    for (int i = 0; i < visibleRows() - 1; ++i)
        QTest::keyClick(&pane, Qt::Key_Down);
    EXPECT_EQ(pane.firstVisibleLine(), 0U);
    QTest::keyClick(&pane, Qt::Key_Down);
    EXPECT_EQ(pane.firstVisibleLine(), 1U);
    QTest::keyClick(&pane, Qt::Key_PageUp);
    EXPECT_EQ(pane.firstVisibleLine(), 0U);

    // A table that fits does not scroll at all.
    fill(3);
    EXPECT_EQ(bar->maximum(), 0);
}

TEST_F(Pane, ShiftWithTheCaretKeysSelects)
{
    // The caret starts before "ab 0". Right takes it to column 1, Down keeps that column on the
    // next line, End goes to the end of "ab 1", and one more Right crosses the line break, which
    // counts as one character.
    fill(5, "ab ");
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(pane.selectedText(), QStringLiteral("a"));
    QTest::keyClick(&pane, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(pane.selectedText(), QStringLiteral("ab 0\na"));
    QTest::keyClick(&pane, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(pane.selectedText(), QStringLiteral("ab 0\nab 1"));
    QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(pane.selectedText(), QStringLiteral("ab 0\nab 1\n"));
    // Moving without Shift drops the selection.
    QTest::keyClick(&pane, Qt::Key_Left);
    EXPECT_FALSE(pane.hasSelection());
    QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    // Left had moved the caret back over the break to the end of "ab 1", so this selection begins
    // with that break.
    EXPECT_EQ(pane.selectedText(), QStringLiteral("\nab 2\nab 3\nab 4"));
}

TEST_F(Pane, WrappedLinesTakeMoreRowsAtTheEnd)
{
    fill(100);
    // With 100 lines the pane already scrolls, so one more unwrapped line would raise the maximum
    // by exactly 1; a larger rise must come from the extra rows.
    const int unwrapped = pane.verticalScrollBar()->maximum();
    pane.appendLine(std::string(200, 'x'));
    QCoreApplication::processEvents();
    // The long last line needs several rows, so fewer lines share the last page.
    EXPECT_GT(pane.verticalScrollBar()->maximum(), unwrapped + 1);
    // Wrapping is only how it is shown: the line itself is whole.
    EXPECT_EQ(pane.lineText(100), QString(200, QLatin1Char('x')));
}

TEST_F(Pane, SelectAllAndCopyGiveTheLines)
{
    pane.clear();
    pane.appendLine("Cercle 1   26,00   6   60,00\u00B0");
    pane.appendLine(std::string(120, 'y'));
    pane.appendLine("Total= 7");
    EXPECT_FALSE(pane.hasSelection());
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    // Lines are joined by a single break with none after the last, and the long line must come out
    // without breaks where it wraps.
    const QString expected = QStringLiteral("Cercle 1   26,00   6   60,00\u00B0\n") +
                             QString(120, QLatin1Char('y')) + QStringLiteral("\nTotal= 7");
    EXPECT_EQ(pane.selectedText(), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    pane.clear();
    EXPECT_FALSE(pane.hasSelection());
    EXPECT_EQ(pane.lineCount(), 0U);
}

TEST_F(Pane, MouseDragSelectsAcrossLines)
{
    fill(20, "abcdef ");
    const int row = pane.fontMetrics().lineSpacing();
    QWidget* area = pane.viewport();
    // Rows start 2 pixels down, so this y is the middle of the first line and the next one the
    // middle of the second. The drag ends near the right edge, past the text, and so takes the
    // whole second line.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(3, 2 + row / 2));
    QTest::mouseMove(area, QPoint(area->width() - 2, 2 + row + row / 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width() - 2, 2 + row + row / 2));
    EXPECT_EQ(pane.selectedText(), QStringLiteral("abcdef 0\nabcdef 1"));

    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(10, 2 + 2 * row + row / 2));
    // A double click on the third line takes the word under the pointer and stops before the space
    // and the number.
    EXPECT_EQ(pane.selectedText(), QStringLiteral("abcdef"));
}

TEST_F(Pane, RefillKeepsTheScrollPositionWithinTheNewTable)
{
    fill(1000);
    pane.scrollToLine(500);
    fill(1000);
    // fill() clears the pane first, so the position has to survive a moment with no lines at all.
    EXPECT_EQ(pane.firstVisibleLine(), 500U);
    fill(100);
    EXPECT_EQ(pane.firstVisibleLine(), static_cast<std::size_t>(100 - visibleRows()));
}

} // namespace
} // namespace cercles
