#pragma once

#include "engine/canvas.h"

#include <QWidget>

namespace cercles {

// A rectangle filled with one colour and outlined in black: the hole-colour swatch.
class ColourSwatch final : public QWidget {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    Colour colour() const { return colour_; }
    void setColour(Colour colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colour colour_ = kRed;
};

} // namespace cercles
