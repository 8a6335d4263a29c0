/*
 * Gives the canvas's context menu extra ways in by watching events on the canvas and the label.
 * Shift+F10 on either widget, or a context-menu request on the label, becomes a QContextMenuEvent
 * sent to the canvas, which answers it as it would its own. Other events go on to their widget
 * unchanged.
 */
#include "canvasmenuroute.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace cercles {

namespace {

// Where Qt opens a menu asked for from the keyboard.
QPoint keyboardMenuPosition(const QWidget& widget)
{
    return widget.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

} // namespace

CanvasMenuRoute::CanvasMenuRoute(QWidget& canvas, QWidget& label)
    : QObject(&canvas), canvas_(canvas), label_(label)
{
    for (QWidget* widget : {&canvas_, &label_}) {
        widget->setFocusPolicy(Qt::ClickFocus);
        widget->installEventFilter(this);
    }
}

bool CanvasMenuRoute::eventFilter(QObject* watched, QEvent* event)
{
    QWidget& from = watched == &label_ ? label_ : canvas_;
    // The Menu key reaches the focused widget as a context-menu event from the platform;
    // Shift+F10 is left to the application.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            openMenu(from, QContextMenuEvent::Keyboard, keyboardMenuPosition(from),
                     key->modifiers());
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu && watched == &label_) {
        // The label's requests alone are taken here: openMenu sends its event to the canvas, which
        // passes this same filter, and catching it there would send another without end.
        const auto* request = static_cast<QContextMenuEvent*>(event);
        openMenu(label_, request->reason(), request->pos(), request->modifiers());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CanvasMenuRoute::openMenu(QWidget& from, QContextMenuEvent::Reason reason,
                               const QPoint& position, Qt::KeyboardModifiers modifiers)
{
    // The position goes through screen coordinates to reach the canvas's own: with the label's
    // corner at (100, 20) on the canvas, (5, 5) on the label becomes (105, 25).
    const QPoint global = from.mapToGlobal(position);
    QContextMenuEvent request(reason, canvas_.mapFromGlobal(global), global, modifiers);
    QCoreApplication::sendEvent(&canvas_, &request);
}

} // namespace cercles
