#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace cercles {

// A vertical up-down spinner bound to an edit: it keeps a whole-number position within its
// range, steps by its increment on an arrow (repeating while held) or on the Up and Down keys
// in the edit, writes the position into the edit after each step, and reports a step only
// when the position changed. The edit itself accepts any text.
class UpDown final : public QWidget {
    Q_OBJECT

public:
    UpDown(QLineEdit& buddy, int minimum, int maximum, int increment, int position,
           QWidget* parent = nullptr);

    int position() const { return position_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int increment() const { return increment_; }

    // One press of the up arrow (+1) or of the down arrow (-1).
    void step(int direction);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit& buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int increment_;
    int position_;
};

} // namespace cercles
