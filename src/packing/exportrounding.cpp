#include "packing/packing.h"

#include <cstdio>
#include <cstdlib>

namespace cercles::packing {

namespace {

// Printed and read back as the exports print it, so that the check sees the very numbers a
// machine will drill, whatever the magnitude.
double roundedToTenDecimals(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.10f", value);
    return std::strtod(text, nullptr);
}

} // namespace

std::vector<Centre> roundedForExport(const std::vector<Centre>& holes)
{
    std::vector<Centre> rounded;
    rounded.reserve(holes.size());
    for (const Centre& hole : holes)
        rounded.push_back({roundedToTenDecimals(hole.x), roundedToTenDecimals(hole.y)});
    return rounded;
}

} // namespace cercles::packing
