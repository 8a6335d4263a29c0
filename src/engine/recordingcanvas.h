#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cercles {

// One canvas call as it was made.
struct CanvasCall {
    enum class Kind { Repaint, Brush, Ellipse, MoveTo, LineTo };
    Kind kind;
    std::int32_t a = 0, b = 0, c = 0, d = 0; // brush: a holds the colour bits

    bool operator==(const CanvasCall&) const = default;

    static CanvasCall repaint() { return {Kind::Repaint}; }
    static CanvasCall brush(Colour colour) { return {Kind::Brush, static_cast<std::int32_t>(colour)}; }
    static CanvasCall ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        return {Kind::Ellipse, l, t, r, b};
    }
    static CanvasCall moveTo(std::int32_t x, std::int32_t y) { return {Kind::MoveTo, x, y}; }
    static CanvasCall lineTo(std::int32_t x, std::int32_t y) { return {Kind::LineTo, x, y}; }
};

// The trace line of a call: "repaint", "brush 000000FF", "ellipse 50 50 450 450",
// "moveto 271 250", "lineto 281 250".
std::string traceLine(const CanvasCall& call);

// A canvas that keeps the calls made to it, in order.
class RecordingCanvas final : public Canvas {
public:
    void repaint() override { calls.push_back(CanvasCall::repaint()); }
    void setBrushColour(Colour colour) override { calls.push_back(CanvasCall::brush(colour)); }
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override
    {
        calls.push_back(CanvasCall::ellipse(l, t, r, b));
    }
    void moveTo(std::int32_t x, std::int32_t y) override { calls.push_back(CanvasCall::moveTo(x, y)); }
    void lineTo(std::int32_t x, std::int32_t y) override { calls.push_back(CanvasCall::lineTo(x, y)); }

    std::vector<CanvasCall> calls;
};

} // namespace cercles
