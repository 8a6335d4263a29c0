#pragma once

#include "canvas.h"

namespace cercles {

// A drawing nobody asked for: every call is ignored.
class DiscardingCanvas final : public Canvas {
public:
    void repaint() override {}
    void setBrushColour(Colour) override {}
    void ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void moveTo(std::int32_t, std::int32_t) override {}
    void lineTo(std::int32_t, std::int32_t) override {}
};

} // namespace cercles
