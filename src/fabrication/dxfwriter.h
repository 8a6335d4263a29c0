#pragma once

#include "fabrication/chunkedtext.h"
#include "fabrication/fabrication.h"

#include <string>

namespace cercles {

// The model as a plain ASCII DXF (AC1009, that is R12, which every CAD/CAM program reads) at
// 1:1: the plate as one CIRCLE on layer "PLAQUE", each hole as a CIRCLE on layer "TROUS" and
// a POINT at its centre on layer "CENTRES", in the coordinate table's order. R12 has no header
// variable for the drawing unit, so the file carries the later versions' $INSUNITS and
// $MEASUREMENT, which the common readers take from any version and the others ignore.
// Raises Error, before writing anything, when the model cannot be exported.
void writeDxf(const FabricationModel& model, LengthUnit unit, const ByteWriter& writer);
std::string dxfBytes(const FabricationModel& model, LengthUnit unit);

} // namespace cercles
