#pragma once

#include "paper.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// How a drawing larger than one sheet is spread over several: a grid of sheets whose drawing
// areas overlap, in millimetres on paper. Plate coordinates have their origin at the plate
// centre, X to the right and Y upward; paper coordinates start at the sheet's top-left
// corner, X to the right and Y downward.
namespace cercles::drilling {

// The margin printers leave white on every side.
inline constexpr double kMarginMm = 10.0;
// What two neighbouring sheets both show.
inline constexpr double kOverlapMm = 15.0;
// The strip at the bottom of every sheet's printable area for the title, the sheet's name,
// the scale bar and (on the first sheet) the assembly map.
inline constexpr double kStripHeightMm = 34.0;
// More sheets than this is not a template anyone would tape together.
inline constexpr std::size_t kMaxSheets = 500;

enum class Orientation { Portrait, Landscape };

struct Point {
    double x = 0;
    double y = 0;
};

// Plate coordinates: left < right, bottom < top.
struct PlateRect {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

// Paper coordinates.
struct PaperRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct SheetPlan {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    double paperWidthMm = 0; // as oriented
    double paperHeightMm = 0;
    PaperRect window;        // where each sheet shows its part of the plate
    PaperRect strip;         // the title strip under it
    std::size_t rows = 1;
    std::size_t columns = 1;
    double gridLeftMm = 0;   // plate X of the first column's left edge
    double gridTopMm = 0;    // plate Y of the first row's top edge

    std::size_t sheetCount() const { return rows * columns; }
    double columnStepMm() const { return window.width - kOverlapMm; }
    double rowStepMm() const { return window.height - kOverlapMm; }
    // Sheets are numbered from 0 in reading order: row by row from the top, each row from
    // the left.
    std::size_t row(std::size_t sheet) const { return sheet / columns; }
    std::size_t column(std::size_t sheet) const { return sheet % columns; }
    // The part of the plate a sheet shows.
    PlateRect area(std::size_t sheet) const;
    // Where a point of the plate lands on that sheet.
    Point toPaper(std::size_t sheet, Point plate) const;
    // The middle of each overlap: the corners of the area a sheet keeps once trimmed.
    // Neighbouring sheets share the marks on their common side.
    std::array<Point, 4> registrationMarks(std::size_t sheet) const;
    // "Feuille 2 / 6 — rangée 1, colonne 2".
    std::string sheetName(std::size_t sheet) const;
};

// The plan that covers a square of `sideMm` centred on the plate on the fewest sheets of
// `paper`, portrait unless landscape needs fewer. Raises Error when it would take more than
// kMaxSheets.
SheetPlan planSheets(double sideMm, Paper paper);

// The assembly map: the sheets as cut at their registration marks, drawn small in `box`.
struct AssemblyMap {
    double scale = 0;             // paper millimetres per plate millimetre
    std::vector<PaperRect> cells; // one a sheet
    Point plateCentre;
    double plateRadius = 0;
};

AssemblyMap assemblyMap(const SheetPlan& plan, const PaperRect& box, double plateRadiusMm);

// A sheet's number on the assembly map: the centre of its box and its em, in millimetres.
struct LabelPlace {
    Point centre;
    double em = 0;
};

// Where the number goes inside `cell`: a box of `widthPerEm` × `heightPerEm` times its em,
// placed where it keeps farthest from the circle of `radius` around `centre` (the plate's
// outline on the map), so that the outline never runs through the number. A cell the
// outline divides into parts too small for it takes a smaller number, down to a quarter of
// `em`.
LabelPlace placeLabel(const PaperRect& cell, double widthPerEm, double heightPerEm, double em,
                      Point centre, double radius);

} // namespace cercles::drilling
