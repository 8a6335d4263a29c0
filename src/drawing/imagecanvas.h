#pragma once

#include "engine/canvas.h"

#include <QImage>

#include <cstdint>

namespace cercles {

// The plate canvas painted onto an image, pixel for pixel, without anti-aliasing.
//
// - repaint() fills the whole image with white.
// - ellipse(l, t, r, b) covers the pixels whose centres lie inside the ellipse inscribed in
//   the box [l, r] × [t, b]; the box's right column and bottom row are thus left out (a box
//   from 264 to 288 covers the pixels 264 to 287). The figure's border pixels (those with a
//   horizontal or vertical neighbour outside it) are black, the others take the brush colour.
//   A box given with its edges the wrong way round is normalised; an empty box draws nothing.
// - lineTo() draws a one-pixel black line from the current position up to, but not
//   including, the end point (Bresenham, a halfway step going to the larger offset).
//
// Everything is clipped to the image, and the work done depends only on the image's size,
// never on the coordinates, which may lie anywhere in the 32-bit range.
class ImageCanvas final : public Canvas {
public:
    // The image is painted in place and must outlive the canvas; an image that is not in a
    // 32-bit format is converted to Format_RGB32 first.
    explicit ImageCanvas(QImage& target);

    void repaint() override;
    void setBrushColour(Colour colour) override;
    void ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;

private:
    void fillSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, QRgb colour);

    QImage& image_;
    QRgb brush_ = qRgb(255, 255, 255);
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

} // namespace cercles
