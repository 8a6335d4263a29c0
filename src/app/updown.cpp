/*
 * Implements a spinner made of two arrow buttons beside a text edit it does not own. Arrow clicks
 * and the edit's Up and Down keys, caught by an event filter, both end in step(), which picks a
 * starting number, moves it within the range and writes it back to the edit. The signal goes out
 * last, so a listener that reads the edit or position() already finds the new value.
 */
#include "updown.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace cercles {

namespace {

// Taking no focus keeps the keyboard in the edit while an arrow is clicked.
QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(500);
    button->setAutoRepeatInterval(100);
    return button;
}

} // namespace

UpDown::UpDown(QLineEdit& buddy, int minimum, int maximum, int increment, int position,
               QWidget* parent)
    : QWidget(parent), buddy_(buddy), up_(arrowButton(Qt::UpArrow, this)),
      down_(arrowButton(Qt::DownArrow, this)), minimum_(minimum), maximum_(maximum),
      increment_(increment), position_(position)
{
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    buddy_.installEventFilter(this);
}

void UpDown::step(int direction)
{
    // A held arrow keeps repeating while the error box of a failed run is up; stepping
    // under it would stack one box on another.
    if (QApplication::activeModalWidget()) {
        // Releasing the buttons stops their auto-repeat, so stepping does not resume by itself
        // when the box closes.
        up_->setDown(false);
        down_->setDown(false);
        return;
    }
    // A whole number typed into the edit is where the step starts from; anything else
    // leaves the last position.
    bool typed = false;
    const int typedValue = buddy_.text().trimmed().toInt(&typed);
    const int from = typed ? std::clamp(typedValue, minimum_, maximum_) : position_;
    // The sum is made in long long so that a start near the int limits cannot overflow before the
    // clamp.
    const long long wanted = static_cast<long long>(from) + direction * increment_;
    const int next = static_cast<int>(std::clamp<long long>(wanted, minimum_, maximum_));
    // The text can be out of step with an unchanged position: with a maximum of 100 and position
    // 100, typing 250 and pressing up gives 100 again, so the edit is corrected without a signal.
    if (next == position_) {
        if (typed && typedValue == position_)
            return;
        buddy_.setText(QString::number(next));
        return;
    }
    position_ = next;
    buddy_.setText(QString::number(position_));
    emit clicked();
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &buddy_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys may carry the keypad modifier; with Shift, Ctrl or Alt they stay with the
        // edit.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up) {
                step(1);
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                step(-1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    // The lower arrow takes the odd pixel: a height of 25 splits into 12 and 13.
    down_->setGeometry(0, upper, width(), height() - upper);
}

} // namespace cercles
