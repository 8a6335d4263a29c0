#include "activationrule.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace cercles {

namespace {

// A window of the program that counts as another form: a plain top-level window, or a
// dialog that is not modal.
bool isOtherForm(QWindow* window)
{
    if (!window)
        return false;
    const Qt::WindowType type = window->type();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
        return false;
    if (window->modality() != Qt::NonModal)
        return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return !widget->isModal();
    }
    return true;
}

} // namespace

ActivationRule::ActivationRule(QWidget& window, std::function<void()> activated)
    : QObject(&window), window_(window), activated_(std::move(activated))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationRule::focusMovedTo);
    window_.installEventFilter(this);
}

bool ActivationRule::isMainWindow(QWindow* window) const
{
    return window && window == window_.windowHandle();
}

void ActivationRule::focusMovedTo(QWindow* window)
{
    if (isMainWindow(window)) {
        if (!activatedOnce_ || otherWindowWasActive_)
            activate();
        return;
    }
    if (window && isOtherForm(window))
        otherWindowWasActive_ = true;
}

// The first showing counts even where the platform gives the window no focus of its own.
bool ActivationRule::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Show && !activatedOnce_) {
        QTimer::singleShot(0, this, [this] {
            if (!activatedOnce_)
                activate();
        });
    }
    return QObject::eventFilter(watched, event);
}

void ActivationRule::activate()
{
    activatedOnce_ = true;
    otherWindowWasActive_ = false;
    activated_();
}

} // namespace cercles
