#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace cercles {

// A captioned group of radio items in one column. It reports a click only when an item
// becomes selected that was not selected before.
class RadioGroup final : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const;
    int count() const;

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QButtonGroup* group_;
};

} // namespace cercles
