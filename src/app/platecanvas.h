#pragma once

#include "drawing/imagecanvas.h"
#include "engine/canvas.h"

#include <QImage>
#include <QWidget>

namespace cercles {

// The plate canvas, 500 × 500 pixels. It keeps the picture the last run drew and shows it
// again whenever the window repaints the area; only the canvas's own repaint clears it.
class PlateCanvas final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 500;

    explicit PlateCanvas(QWidget* parent = nullptr);

    // What the layouts draw on.
    Canvas& canvas() { return surface_; }
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws onto the kept picture and asks for one update of the widget per change.
    class Surface final : public Canvas {
    public:
        explicit Surface(PlateCanvas& owner);
        void repaint() override;
        void setBrushColour(Colour colour) override { image_.setBrushColour(colour); }
        void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override;
        void moveTo(std::int32_t x, std::int32_t y) override { image_.moveTo(x, y); }
        void lineTo(std::int32_t x, std::int32_t y) override;

    private:
        void touched();

        PlateCanvas& owner_;
        ImageCanvas image_;
    };

    QImage picture_;
    Surface surface_;
    bool updatePending_ = false;
};

} // namespace cercles
