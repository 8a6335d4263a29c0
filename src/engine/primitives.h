#pragma once

#include "canvas.h"

// The drawing primitives both layouts share. Every coordinate is rounded on its own, to the
// nearest pixel with halves to even.
namespace cercles {

inline constexpr double kPlateCentre = 250.0;

// Rounds a canvas coordinate: Round into 64 bits (an invalid operation beyond), then
// saturated to the canvas's 32-bit range.
std::int32_t pixel(long double value);

// Brush white, then the circle of radius D pixels around the plate centre.
void drawPlateOutline(Canvas& canvas, double plateDiameter);
// Brush in the hole colour, then the ellipse in the box whose edges are given unrounded.
void drawHoleDisc(Canvas& canvas, Colour holeColour, long double left, long double top,
                  long double right, long double bottom);
// A cross of arm 5 around a hole centre given as an offset from the plate centre.
void drawCroix1(Canvas& canvas, double x, double y);
// The same cross around a hole centre given in absolute canvas pixels.
void drawCroix2(Canvas& canvas, double x, double y);
// The fixed mark at the plate centre; leaves the brush alone.
void drawCentreMark(Canvas& canvas);

} // namespace cercles
