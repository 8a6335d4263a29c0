#pragma once

#include "packing/packing.h"

#include <cmath>

// The rows of a triangular lattice with a point at the origin: row j at height j·h, where
// h = pitch·√3/2, its points at i·pitch + j·pitch/2. Both lattices count on these exact
// operations, in this order, so that they agree to the bit on which points are in.
namespace cercles::packing {

// Point i of row `row`, seen from (cx, cy).
inline Centre latticePoint(double pitch, double rowHeight, long i, long row, double cx, double cy)
{
    return {static_cast<double>(i) * pitch + static_cast<double>(row) * pitch / 2 - cx,
            static_cast<double>(row) * rowHeight - cy};
}

// The points at most `radius` from (cx, cy), row by row: visit(row, first, last) for each row
// that has some, i running from first to last.
template <typename Visit>
void forEachClosedSpan(double pitch, double rowHeight, double cx, double cy, double radius,
                       Visit visit)
{
    if (radius < 0)
        return;
    const long firstRow = static_cast<long>(std::ceil((cy - radius) / rowHeight));
    const long lastRow = static_cast<long>(std::floor((cy + radius) / rowHeight));
    for (long row = firstRow; row <= lastRow; ++row) {
        const double dy = static_cast<double>(row) * rowHeight - cy;
        const double squared = radius * radius - dy * dy;
        if (squared < 0)
            continue;
        const double half = std::sqrt(squared);
        const double start = static_cast<double>(row) * pitch / 2;
        const long first = static_cast<long>(std::ceil((cx - half - start) / pitch));
        const long last = static_cast<long>(std::floor((cx + half - start) / pitch));
        if (last >= first)
            visit(row, first, last);
    }
}

} // namespace cercles::packing
