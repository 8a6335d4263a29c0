#include "primitives.h"

#include "extended.h"

#include <limits>

namespace cercles {

using fp::ext;
using fp::widen;

namespace {
constexpr ext kCentre = kPlateCentre;
constexpr ext kArm = 5;

// Horizontal arm first, left to right, then the vertical arm, top to bottom.
void drawCross(Canvas& canvas, ext cx, ext cy)
{
    canvas.setBrushColour(kBlack);
    canvas.moveTo(pixel(cx - kArm), pixel(cy));
    canvas.lineTo(pixel(cx + kArm), pixel(cy));
    canvas.moveTo(pixel(cx), pixel(cy - kArm));
    canvas.lineTo(pixel(cx), pixel(cy + kArm));
}
} // namespace

std::int32_t pixel(long double value)
{
    // A plate or hole of more than about a billion units lies far off the 500-pixel surface
    // anyway; saturating keeps such figures off it instead of wrapping them back onto it.
    const std::int64_t rounded = fp::round64(value);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded < lo ? lo : rounded > hi ? hi : rounded);
}

void drawPlateOutline(Canvas& canvas, double plateDiameter)
{
    const ext d = widen(plateDiameter);
    // The brush comes first: a corner that cannot be rounded stops the run after it, with the
    // outline not drawn.
    canvas.setBrushColour(kWhite);
    const std::int32_t low = pixel(kCentre - d);
    const std::int32_t high = pixel(kCentre + d);
    canvas.ellipse(low, low, high, high);
}

void drawHoleDisc(Canvas& canvas, Colour holeColour, long double left, long double top,
                  long double right, long double bottom)
{
    canvas.setBrushColour(holeColour);
    const std::int32_t l = pixel(left);
    const std::int32_t t = pixel(top);
    const std::int32_t r = pixel(right);
    const std::int32_t b = pixel(bottom);
    canvas.ellipse(l, t, r, b);
}

void drawCroix1(Canvas& canvas, double x, double y)
{
    drawCross(canvas, widen(x) + kCentre, widen(y) + kCentre);
}

void drawCroix2(Canvas& canvas, double x, double y)
{
    drawCross(canvas, widen(x), widen(y));
}

void drawCentreMark(Canvas& canvas)
{
    canvas.moveTo(245, 250);
    canvas.lineTo(256, 250);
    canvas.moveTo(250, 245);
    canvas.lineTo(250, 256);
}

} // namespace cercles
