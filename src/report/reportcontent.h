#pragma once

#include "engine/layouttargets.h"
#include "engine/linestore.h"

#include <array>
#include <string>
#include <string_view>

namespace cercles::report {

enum class Table { Rings, Coordinates };

// What the report prints: the captions of QRLabel1..QRLabel3 and the lines of QrM1 (ring
// table) and QrM2 (coordinate table), all UTF-8.
struct ReportContent {
    std::array<std::string, 3> labels;
    LineStore rings;
    LineStore coordinates;

    const LineStore& table(Table which) const
    {
        return which == Table::Rings ? rings : coordinates;
    }
};

// "Diam.ext.=200", "Diam.trous=12", "Espace=1": each prefix directly followed by the length in
// the general number format.
std::array<std::string, 3> lengthCaptions(const LayoutParameters& parameters,
                                          std::string_view decimalSeparator);

// Replaces the lines of `target` by those of `source`.
void copyLines(LineStore& target, const LineStore& source);

// A report filled from a run's last lengths and copies of its two tables.
ReportContent makeReportContent(const LayoutParameters& parameters,
                                std::string_view decimalSeparator, const LineStore& rings,
                                const LineStore& coordinates);

} // namespace cercles::report
