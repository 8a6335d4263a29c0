#pragma once

#include "fabrication/chunkedtext.h"
#include "fabrication/fabrication.h"

#include <string>

namespace cercles {

// The model as an SVG drawing at 1:1: width and height in `unit`, a viewBox centred on the
// plate centre in which one user unit is one unit of length, Y upward turned into SVG's Y
// downward. The plate and the holes are unfilled `circle` elements in two Inkscape layers,
// "PLAQUE" (black) and "TROUS" (red), stroked 0.1 mm wide in user units, so the stroke is a
// real length and not a screen pixel.
// Raises Error, before writing anything, when the model cannot be exported.
void writeSvg(const FabricationModel& model, LengthUnit unit, const ByteWriter& writer);
std::string svgBytes(const FabricationModel& model, LengthUnit unit);

} // namespace cercles
