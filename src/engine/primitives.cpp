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
    const std::int32_t left = pixel(cx - kArm);
    const std::int32_t right = pixel(cx + kArm);
    const std::int32_t middleY = pixel(cy);
    const std::int32_t middleX = pixel(cx);
    const std::int32_t top = pixel(cy - kArm);
    const std::int32_t bottom = pixel(cy + kArm);
    canvas.setBrushColour(kBlack);
    canvas.moveTo(left, middleY);
    canvas.lineTo(right, middleY);
    canvas.moveTo(middleX, top);
    canvas.lineTo(middleX, bottom);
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
    // All four edges are rounded before the first call, so that a fault leaves nothing drawn.
    const std::int32_t low = pixel(kCentre - d);
    const std::int32_t high = pixel(kCentre + d);
    canvas.setBrushColour(kWhite);
    canvas.ellipse(low, low, high, high);
}

void drawHoleDisc(Canvas& canvas, Colour holeColour, long double left, long double top,
                  long double right, long double bottom)
{
    const std::int32_t l = pixel(left);
    const std::int32_t t = pixel(top);
    const std::int32_t r = pixel(right);
    const std::int32_t b = pixel(bottom);
    canvas.setBrushColour(holeColour);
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
