#pragma once

#include "engine/canvas.h"
#include "packing/packing.h"

namespace cercles {

// The grey of the fixing holes on the plate canvas, unlike any LED hole's colour.
inline constexpr Colour kFixingGrey = rgb(160, 160, 160);

// The plate as it will be cut, on the plate canvas at its two pixels a unit: the outline,
// the opening's outline, and each fixing hole as a grey disc with a diagonal cross (the LED
// holes' cross is upright). Raises Error as the engine's primitives do on a plate too large
// for the canvas's coordinates.
void drawPlateShape(Canvas& canvas, const packing::Plate& plate);

} // namespace cercles
