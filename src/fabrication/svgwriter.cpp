/*
 * Streams the model as an SVG drawing, one group per layer, each marked as an Inkscape layer. The
 * root element sets the scale, then come a title for people, the plate, any fixing holes and the
 * LED holes. The helpers append to the string owned by the ChunkedText, which is spilled after
 * each hole and finished at the end. Coordinates keep the model's numbers except for the sign of
 * Y.
 */
#include "fabrication/svgwriter.h"

#include "engine/numbertext.h"

#include <string_view>

namespace cercles {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kStrokeMillimetres = 0.1;

// Lengths go through appendLength, so the decimal separator is a point whatever the locale.
void attribute(std::string& out, std::string_view name, double length)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendLength(out, length);
    out += '"';
}

// Fill, stroke and width are set on the group and inherited by its circles. The caller closes the
// group.
void layerStart(std::string& out, std::string_view id, std::string_view label,
                std::string_view colour, double strokeWidth)
{
    out += "  <g id=\"";
    out += id;
    out += "\" inkscape:groupmode=\"layer\" inkscape:label=\"";
    out += label;
    out += "\" fill=\"none\" stroke=\"";
    out += colour;
    out += '"';
    attribute(out, "stroke-width", strokeWidth);
    out += ">\n";
}

// Takes Y upward, as the model has it: a centre at y = 6.5 is written as cy="-6.5". A centre at y
// = 0 becomes -0.0 when negated, which appendLength writes as "0.0".
void circle(std::string& out, std::string_view id, double x, double y, double radius)
{
    out += "    <circle id=\"";
    out += id;
    out += '"';
    attribute(out, "cx", x);
    // SVG's y grows downward.
    attribute(out, "cy", -y);
    attribute(out, "r", radius);
    out += "/>\n";
}

} // namespace

void writeSvg(const FabricationModel& model, LengthUnit unit, const ByteWriter& writer)
{
    requireExportable(model);

    const double extent = halfExtent(model);
    const std::string_view symbol = unitSymbol(unit);
    // The stroke is 0.1 mm thick in either unit. User units are inches in an inch drawing, so
    // there it is 0.1 / 25.4, about 0.0039.
    const double strokeWidth =
        unit == LengthUnit::Inch ? kStrokeMillimetres / kMillimetresPerInch : kStrokeMillimetres;

    ChunkedText chunks(writer);
    std::string& out = chunks.text();
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\"";
    // The size and the viewBox share the same numbers, which makes one user unit one millimetre or
    // one inch. An extent of 50 in millimetres gives width="100.0mm" and viewBox="-50.0 -50.0
    // 100.0 100.0", with the plate centre at the origin.
    out += " width=\"";
    appendLength(out, 2 * extent);
    out += symbol;
    out += "\" height=\"";
    appendLength(out, 2 * extent);
    out += symbol;
    out += "\" viewBox=\"";
    appendLength(out, -extent);
    out += ' ';
    appendLength(out, -extent);
    out += ' ';
    appendLength(out, 2 * extent);
    out += ' ';
    appendLength(out, 2 * extent);
    out += "\">\n";

    // Read by people: the lengths with the decimal comma and the count grouped, as Cercles
    // writes its own texts; the drawing's numbers keep the file's format.
    out += "  <title>Plaque de ";
    out += generalText(model.plateDiameter, ",");
    out += ' ';
    out += symbol;
    out += ", ";
    out += groupedCountCaption(static_cast<std::int64_t>(model.holes.size()));
    out += " de ";
    out += generalText(model.holeDiameter, ",");
    out += ' ';
    out += symbol;
    out += "</title>\n";

    layerStart(out, "plaque", "PLAQUE", "#000000", strokeWidth);
    circle(out, "plaque-contour", 0.0, 0.0, model.plateDiameter / 2);
    if (model.openingDiameter)
        circle(out, "plaque-ouverture", 0.0, 0.0, *model.openingDiameter / 2);
    out += "  </g>\n";

    std::string id;
    // Without fixing holes the whole group is left out, rather than written empty.
    if (!model.fixings.empty()) {
        layerStart(out, "fixations", "FIXATIONS", "#0000ff", strokeWidth);
        for (std::size_t k = 0; k < model.fixings.size(); ++k) {
            // Counted from 1, so the ids match the F1, F2 of the CSV export.
            id.assign("fixation-");
            id += std::to_string(k + 1);
            const FixingHole& fixing = model.fixings[k];
            circle(out, id, fixing.x, fixing.y, fixing.diameter / 2);
        }
        out += "  </g>\n";
    }

    layerStart(out, "trous", "TROUS", "#ff0000", strokeWidth);
    const double radius = model.holeDiameter / 2;
    for (const PlacedHole& hole : model.holes) {
        // The id carries the hole's own number, the one in the CSV's first column, so a circle can
        // be traced to its record.
        id.assign("trou-");
        id += std::to_string(hole.number);
        circle(out, id, hole.x, hole.y, radius);
        // Called between whole elements; the buffer may pass the chunk size by what was added
        // since the last call.
        chunks.spill();
    }
    out += "  </g>\n";
    out += "</svg>\n";
    // ChunkedText does not flush when destroyed, so the closing tags would be lost without this
    // call.
    chunks.finish();
}

std::string svgBytes(const FabricationModel& model, LengthUnit unit)
{
    return collectBytes([&](const ByteWriter& writer) { writeSvg(model, unit, writer); });
}

} // namespace cercles
