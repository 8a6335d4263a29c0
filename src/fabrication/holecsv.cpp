/*
 * Writes one header record, then the holes, then the fixing holes, through a small buffer that is
 * handed on between records. Lengths go through appendLength, so they read the same as in the
 * other exports.
 */
#include "fabrication/holecsv.h"

#include "engine/numbertext.h"

namespace cercles {

void writeHoleCsv(const FabricationModel& model, LengthUnit unit, const ByteWriter& writer)
{
    requireExportable(model);

    const std::string symbol = " (" + std::string(unitSymbol(unit)) + ")";
    // A searched layout has neither rings nor rows, so that test comes before the arrangement. A
    // concentric run in millimetres has the fields N, Cercle, X (mm), Y (mm) and Diam. (mm).
    const std::string header[] = {
        "N",
        model.searched                                ? "Groupe"
        : model.arrangement == Arrangement::Concentric ? "Cercle"
                                                       : "Ligne",
        "X" + symbol,
        "Y" + symbol,
        "Diam." + symbol,
    };

    ChunkedText chunks(writer);
    // Stays valid across spills, which clear this same string rather than replace it.
    std::string& out = chunks.text();
    for (std::size_t i = 0; i < std::size(header); ++i) {
        if (i > 0)
            out += ',';
        appendCsvField(out, header[i]);
    }
    out += "\r\n";

    // The diameter is common to all the holes, so it is formatted once and copied into each
    // record.
    std::string diameter;
    appendLength(diameter, model.holeDiameter);
    for (const PlacedHole& hole : model.holes) {
        appendInteger(out, hole.number);
        out += ',';
        appendInteger(out, hole.group);
        out += ',';
        appendLength(out, hole.x);
        out += ',';
        appendLength(out, hole.y);
        out += ',';
        out += diameter;
        out += "\r\n";
        chunks.spill();
    }
    // Numbered F1, F2... as on the drilling template.
    for (std::size_t k = 0; k < model.fixings.size(); ++k) {
        // Here the second column holds the word Fixation instead of a group number, and the
        // diameter is the fixing's own.
        const FixingHole& fixing = model.fixings[k];
        out += 'F';
        appendInteger(out, static_cast<std::int64_t>(k + 1));
        out += ",Fixation,";
        appendLength(out, fixing.x);
        out += ',';
        appendLength(out, fixing.y);
        out += ',';
        appendLength(out, fixing.diameter);
        out += "\r\n";
    }
    chunks.finish();
}

std::string holeCsvBytes(const FabricationModel& model, LengthUnit unit)
{
    return collectBytes([&](const ByteWriter& writer) { writeHoleCsv(model, unit, writer); });
}

} // namespace cercles
