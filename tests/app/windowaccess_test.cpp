/*
 * Checks the window's size limits and the ways to reach the canvas's context menu by mouse and
 * keyboard. The menu tests give a widget the focus or aim a click at it, then pass the opening
 * action to a helper that catches the popup, copies its texts and closes it. Those texts are
 * compared with the canvas's own actions, so a new action needs no change here as long as the menu
 * shows it too.
 */
#include "windowfixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace cercles::testing {
namespace {

using WindowAccess = WindowTest;

// Keeps the order of the actions and drops separators, so a list compares equal wherever the
// separators stand.
std::vector<std::string> texts(const QList<QAction*>& actions)
{
    std::vector<std::string> result;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            result.push_back(action->text().toStdString());
    return result;
}

// The texts of the popup menu that `open` shows; the menu is closed again.
std::vector<std::string> menuOpenedBy(const std::function<void()>& open)
{
    std::vector<std::string> shown;
    QTimer probe;
    probe.setInterval(5);
    int attempts = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // The texts are copied before close(), since the menu may not outlive it.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = texts(menu->actions());
            menu->close();
            // With a 5 ms interval the probe gives up on its 41st miss, after about 205 ms. The
            // list then stays empty, which is how a caller checks that no menu opened.
            probe.stop();
        } else if (++attempts > 40) {
            probe.stop();
        }
    });
    // Must start before open(): a menu that runs its own event loop returns only once closed, and
    // the timer still fires inside that loop. If open() returns at once, the wait below keeps
    // events flowing instead.
    probe.start();
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !probe.isActive(); }));
    return shown;
}

TEST_F(WindowAccess, ShrinksNoFurtherThanItsControlsAndStillGrows)
{
    EXPECT_EQ(form->minimumSize(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
    EXPECT_EQ(form->minimumSize(), form->size());
    const QRect controls = form->childrenRect();
    EXPECT_LE(controls.right(), form->minimumWidth());
    EXPECT_LE(controls.bottom(), form->minimumHeight());

    // Both sides are below the minimum, so the resize is held at 910 by 507.
    form->resize(600, 300);
    EXPECT_EQ(form->size(), form->minimumSize());
    form->resize(1200, 800);
    EXPECT_EQ(form->size(), QSize(1200, 800));
}

TEST_F(WindowAccess, CanvasAndCountTakeTheFocusByClickOnly)
{
    for (const char* name : {"Pb1", "A_NbTrou"}) {
        // Click focus also keeps both widgets out of the Tab cycle.
        QWidget* widget = find<QWidget>(name);
        EXPECT_EQ(widget->focusPolicy(), Qt::ClickFocus) << name;
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(QApplication::focusWidget(), widget) << name;
    }
}

TEST_F(WindowAccess, ShiftF10OpensTheCanvasMenuFromTheCanvasOrTheCount)
{
    const std::vector<std::string> canvasMenu = texts(find<PlateCanvas>("Pb1")->actions());
    ASSERT_EQ(canvasMenu.front(), "Exporter en DXF\u2026");
    for (const char* name : {"Pb1", "A_NbTrou"}) {
        QWidget* widget = find<QWidget>(name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(menuOpenedBy([&] { QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier); }),
                  canvasMenu)
            << name;
        // F10 alone is no menu key.
        EXPECT_EQ(menuOpenedBy([&] { QTest::keyClick(widget, Qt::Key_F10); }),
                  std::vector<std::string>())
            << name;
    }
}

TEST_F(WindowAccess, TheCountLabelOpensTheCanvasMenuByRightClickOrMenuKey)
{
    QWidget* count = find<QWidget>("A_NbTrou");
    const std::vector<std::string> canvasMenu = texts(find<PlateCanvas>("Pb1")->actions());
    // Through the window, which turns a right-click into a context-menu request.
    EXPECT_EQ(menuOpenedBy([&] {
                  // The click goes to the native window, so the label's point (3, 3) is first
                  // mapped to window coordinates.
                  QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                                    count->mapTo(form.get(), QPoint(3, 3)));
              }),
              canvasMenu);

    // The Menu key reaches the focused widget as the platform's keyboard context-menu event.
    QTest::mouseClick(count, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(menuOpenedBy([&] {
                  QWidget* focused = QApplication::focusWidget();
                  // The event carries the same point twice, relative to the widget and on the
                  // screen. sendEvent() delivers it synchronously and takes no ownership, so it
                  // can live on the stack.
                  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 8),
                                            focused->mapToGlobal(QPoint(2, 8)), {});
                  QCoreApplication::sendEvent(focused, &request);
              }),
              canvasMenu);
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace
} // namespace cercles::testing
