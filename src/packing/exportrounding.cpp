#include "packing/packing.h"

#include "engine/exportdigits.h"

namespace cercles::packing {

// Printed and read back as the exports print it, so that the check sees the very numbers a
// machine will drill, whatever the magnitude.
std::vector<Centre> roundedForExport(const std::vector<Centre>& holes)
{
    std::vector<Centre> rounded;
    rounded.reserve(holes.size());
    for (const Centre& hole : holes)
        rounded.push_back({roundedToExportDigits(hole.x), roundedToExportDigits(hole.y)});
    return rounded;
}

} // namespace cercles::packing
