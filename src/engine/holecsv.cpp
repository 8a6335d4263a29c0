/*
 * Builds the CSV text of a hole model in memory: a header row, then one row per hole in the
 * model's order, each ended by CRLF. Header texts go through the quoting helper; lengths use a
 * decimal point, so they are appended directly.
 */
#include "holecsv.h"

#include "numbertext.h"

namespace cercles {

void appendCsvField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string holeCsvBytes(const FabricationModel& model, LengthUnit unit)
{
    // Throws before any text is built, so a failed run yields no partial output.
    requireExportable(model);

    const std::string symbol = " (" + std::string(unitSymbol(unit)) + ")";
    // searched is tested before arrangement, which does not describe a searched layout.
    const std::string header[] = {
        "N",
        model.searched                                ? "Groupe"
        : model.arrangement == Arrangement::Concentric ? "Cercle"
                                                       : "Ligne",
        "X" + symbol,
        "Y" + symbol,
        "Diam." + symbol,
    };

    std::string out;
    for (std::size_t i = 0; i < std::size(header); ++i) {
        if (i > 0)
            out += ',';
        appendCsvField(out, header[i]);
    }
    out += "\r\n";

    // Every hole shares this diameter, so it is formatted once.
    std::string diameter;
    appendLength(diameter, model.holeDiameter);
    for (const FabricationHole& hole : model.holes) {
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
    }
    return out;
}

} // namespace cercles
