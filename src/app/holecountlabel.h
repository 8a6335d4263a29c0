#pragma once

#include <QLabel>

#include <string>

namespace cercles {

// The hole count ("173 trous"), sized to its text.
class HoleCountLabel final : public QLabel {
    Q_OBJECT

public:
    explicit HoleCountLabel(QWidget* parent = nullptr);

    void setCaption(const std::string& caption);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
};

} // namespace cercles
