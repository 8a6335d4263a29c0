#pragma once

#include "engine/layouttargets.h"

#include <QLabel>

namespace cercles {

// The hole count ("173 trous"), sized to its text.
class HoleCountLabel final : public QLabel, public CountLabel {
    Q_OBJECT

public:
    explicit HoleCountLabel(QWidget* parent = nullptr);

    void setCaption(const std::string& caption) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
};

} // namespace cercles
