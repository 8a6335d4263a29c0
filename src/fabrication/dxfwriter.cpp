/*
 * Streams the model as a DXF drawing: header, tables, then entities. Each value passes through
 * DxfText, which appends a code line and a value line to a ChunkedText, so the order of the calls
 * is the order of the file. The layers are declared in the tables before the entities name them.
 * Memory stays bounded because the hole loops spill between entities.
 */
#include "fabrication/dxfwriter.h"

#include <array>
#include <string_view>

namespace cercles {

namespace {

// One group: its code right-aligned on three columns, as AutoCAD writes it, then its value.
class DxfText {
public:
    explicit DxfText(const ByteWriter& writer) : out_(writer) {}

    // The padding brings codes under 100 to three columns: 8 becomes "  8", 62 becomes " 62", and
    // 100 needs none.
    void group(int code, std::string_view value)
    {
        std::string& text = out_.text();
        if (code < 100)
            text += code < 10 ? "  " : " ";
        text += std::to_string(code);
        text += "\r\n";
        text += value;
        text += "\r\n";
    }
    void group(int code, int value) { group(code, std::string_view(std::to_string(value))); }
    // Formats into scratch_, which keeps its capacity, so the many coordinates of a large plate do
    // not each need a new string.
    void length(int code, double value)
    {
        scratch_.clear();
        appendLength(scratch_, value);
        group(code, std::string_view(scratch_));
    }
    // A point's coordinates sit ten codes apart: first code 10 gives X on 10, Y on 20 and Z on 30.
    // Z is 0 because the drawing is flat.
    void point(int firstCode, double x, double y)
    {
        length(firstCode, x);
        length(firstCode + 10, y);
        length(firstCode + 20, 0.0);
    }

    void spill() { out_.spill(); }
    void finish() { out_.finish(); }

private:
    ChunkedText out_;
    std::string scratch_;
};

struct Layer {
    std::string_view name;
    int colour; // AutoCAD colour index
};

// The table count and the declarations both follow this array. The layer names written as literals
// in writeDxf must match an entry here.
constexpr std::array<Layer, 4> kLayers{{
    {"0", 7},
    {"PLAQUE", 7},
    {"TROUS", 1},
    {"CENTRES", 3},
}};
// Only on a plate with fixing holes, so that every other file stays as it was.
constexpr Layer kFixingLayer{"FIXATIONS", 5};

// The extents are a square centred on the plate: an extent of 50 gives corners (-50, -50) and (50,
// 50). The unit changes the declarations only; no length is scaled.
void writeHeader(DxfText& dxf, double extent, LengthUnit unit)
{
    dxf.group(0, "SECTION");
    dxf.group(2, "HEADER");
    dxf.group(9, "$ACADVER");
    dxf.group(1, "AC1009");
    dxf.group(9, "$INSBASE");
    dxf.point(10, 0.0, 0.0);
    dxf.group(9, "$EXTMIN");
    dxf.point(10, -extent, -extent);
    dxf.group(9, "$EXTMAX");
    dxf.point(10, extent, extent);
    dxf.group(9, "$LUNITS"); // decimal
    dxf.group(70, 2);
    dxf.group(9, "$LUPREC");
    dxf.group(70, 6);
    dxf.group(9, "$INSUNITS"); // 4 millimetres, 1 inches
    dxf.group(70, unit == LengthUnit::Inch ? 1 : 4);
    dxf.group(9, "$MEASUREMENT"); // 0 imperial, 1 metric
    dxf.group(70, unit == LengthUnit::Inch ? 0 : 1);
    dxf.group(0, "ENDSEC");
}

// The CONTINUOUS line type is declared before the layers that refer to it by name.
void writeTables(DxfText& dxf, bool withFixings)
{
    dxf.group(0, "SECTION");
    dxf.group(2, "TABLES");

    dxf.group(0, "TABLE");
    dxf.group(2, "LTYPE");
    dxf.group(70, 1);
    dxf.group(0, "LTYPE");
    dxf.group(2, "CONTINUOUS");
    dxf.group(70, 0);
    dxf.group(3, "Solid line");
    dxf.group(72, 65);
    dxf.group(73, 0);
    dxf.length(40, 0.0);
    dxf.group(0, "ENDTAB");

    dxf.group(0, "TABLE");
    dxf.group(2, "LAYER");
    // Must equal the number of layers declared below: 4, or 5 with fixings.
    dxf.group(70, static_cast<int>(kLayers.size() + (withFixings ? 1 : 0)));
    auto declare = [&](const Layer& layer) {
        dxf.group(0, "LAYER");
        dxf.group(2, layer.name);
        dxf.group(70, 0);
        dxf.group(62, layer.colour);
        dxf.group(6, "CONTINUOUS");
    };
    for (const Layer& layer : kLayers)
        declare(layer);
    if (withFixings)
        declare(kFixingLayer);
    dxf.group(0, "ENDTAB");

    dxf.group(0, "ENDSEC");
}

void circle(DxfText& dxf, std::string_view layer, double x, double y, double radius)
{
    dxf.group(0, "CIRCLE");
    dxf.group(8, layer);
    dxf.point(10, x, y);
    dxf.length(40, radius);
}

} // namespace

void writeDxf(const FabricationModel& model, LengthUnit unit, const ByteWriter& writer)
{
    // Comes before any output, so a refused model hands nothing to the writer.
    requireExportable(model);

    DxfText dxf(writer);
    writeHeader(dxf, halfExtent(model), unit);
    // The same condition that lets the fixing loop below write circles, so FIXATIONS is declared
    // whenever it is used.
    writeTables(dxf, !model.fixings.empty());

    dxf.group(0, "SECTION");
    dxf.group(2, "ENTITIES");
    circle(dxf, "PLAQUE", 0.0, 0.0, model.plateDiameter / 2);
    if (model.openingDiameter)
        circle(dxf, "PLAQUE", 0.0, 0.0, *model.openingDiameter / 2);
    for (const FixingHole& fixing : model.fixings)
        circle(dxf, kFixingLayer.name, fixing.x, fixing.y, fixing.diameter / 2);
    const double radius = model.holeDiameter / 2;
    for (const PlacedHole& hole : model.holes) {
        circle(dxf, "TROUS", hole.x, hole.y, radius);
        dxf.spill();
    }
    // A second pass over the holes, so all the circles come before the centre points, in the same
    // hole order.
    for (const PlacedHole& hole : model.holes) {
        dxf.group(0, "POINT");
        dxf.group(8, "CENTRES");
        dxf.point(10, hole.x, hole.y);
        dxf.spill();
    }
    for (const FixingHole& fixing : model.fixings) {
        dxf.group(0, "POINT");
        dxf.group(8, "CENTRES");
        dxf.point(10, fixing.x, fixing.y);
    }
    dxf.group(0, "ENDSEC");
    dxf.group(0, "EOF");
    // Hands on the tail that no spill reached; without it the end of the file would be lost.
    dxf.finish();
}

std::string dxfBytes(const FabricationModel& model, LengthUnit unit)
{
    return collectBytes([&](const ByteWriter& writer) { writeDxf(model, unit, writer); });
}

} // namespace cercles
