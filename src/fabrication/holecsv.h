#pragma once

#include "engine/csvfield.h"
#include "fabrication/chunkedtext.h"
#include "fabrication/fabrication.h"

#include <string>
#include <string_view>

namespace cercles {

// The model's holes as CSV (RFC 4180: comma-separated, CR LF after every record, a header
// record), one record per hole in the coordinate table's order: number, ring ("Cercle") or
// row ("Ligne"), X, Y and diameter, the lengths with "." as the decimal separator whatever
// the locale and the unit named in the header. ASCII only, so that any CAM program reads it.
// Raises Error, before writing anything, when the model cannot be exported.
void writeHoleCsv(const FabricationModel& model, LengthUnit unit, const ByteWriter& writer);
std::string holeCsvBytes(const FabricationModel& model, LengthUnit unit);

} // namespace cercles
