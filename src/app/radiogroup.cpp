/*
 * Keeps the radio buttons in a QButtonGroup whose ids are their positions in the item list, so
 * selection, lookup and layout share one index.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace cercles {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
    }
    // idToggled comes for the item switched off as well as the one switched on; the test leaves
    // one clicked() per change, those made through setItemIndex() included.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit clicked();
    });
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = group_->button(index))
        button->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const
{
    return static_cast<QRadioButton*>(group_->button(index));
}

int RadioGroup::count() const
{
    return static_cast<int>(group_->buttons().size());
}

// The items share the space below the caption evenly, one above the other.
void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    const int n = count();
    if (n == 0)
        return;
    const int top = fontMetrics().height() + 2;
    // With height 100 and top 18, three items get slots of 26; a button 20 high is centred 3 down,
    // giving y 21, 47 and 73.
    const int slot = (height() - top - 2) / n;
    for (int i = 0; i < n; ++i) {
        QRadioButton* button = item(i);
        const int itemHeight = button->sizeHint().height();
        button->setGeometry(8, top + i * slot + (slot - itemHeight) / 2, width() - 12, itemHeight);
    }
}

} // namespace cercles
