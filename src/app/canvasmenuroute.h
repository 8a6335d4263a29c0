#pragma once

#include <QContextMenuEvent>
#include <QObject>

class QWidget;

namespace cercles {

// More ways to the plate canvas's context menu: a right-click on the count label that lies
// over the canvas, and the keyboard (the Menu key, Shift+F10) while the canvas or that label
// has the focus. Both take the focus by a click only, so the window's tab order stays as it is.
class CanvasMenuRoute final : public QObject {
    Q_OBJECT

public:
    // Becomes a child of `canvas`; `label` must outlive it.
    CanvasMenuRoute(QWidget& canvas, QWidget& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the canvas's menu at `position` in `from`'s coordinates.
    void openMenu(QWidget& from, QContextMenuEvent::Reason reason, const QPoint& position,
                  Qt::KeyboardModifiers modifiers);

    QWidget& canvas_;
    QWidget& label_;
};

} // namespace cercles
