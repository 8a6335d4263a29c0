#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

namespace cercles {

// Decides when the main window counts as activated: at its first showing, and whenever it
// becomes the focused window after another window of the program had been: not a modal
// dialog (colour, file, error box), a popup or a tooltip, and not another application, which
// leaves no focused window at all.
class ActivationRule final : public QObject {
    Q_OBJECT

public:
    ActivationRule(QWidget& window, std::function<void()> activated);

    // Fed by the application's focus-window changes; public so that a window of the program
    // can hand focus back explicitly.
    void focusMovedTo(QWindow* window);

    bool activatedOnce() const { return activatedOnce_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activate();
    bool isMainWindow(QWindow* window) const;

    QWidget& window_;
    std::function<void()> activated_;
    bool activatedOnce_ = false;
    bool otherWindowWasActive_ = false;
};

} // namespace cercles
