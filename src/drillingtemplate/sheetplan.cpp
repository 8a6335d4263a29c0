/*
 * Works out the grid of sheets that covers a square around the plate's centre, and the geometry
 * that rests on it. planSheets has planFor lay out both orientations and keeps one; area() then
 * gives the part of the plate each sheet shows, from which toPaper, the registration marks and the
 * assembly map are derived. Plate Y grows upward and paper Y downward, so the vertical sign flips
 * wherever one becomes the other. placeLabel works on the finished map, looking for room for a
 * number away from the plate's outline.
 */
#include "sheetplan.h"

#include "engine/error.h"
#include "drillingtemplate/templatemessages.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cercles::drilling {

namespace {

// How many sheets of `window` millimetres, overlapping by kOverlapMm, cover `side`; as a
// double, as a plate far too large must still be counted without overflow.
double sheetsAlong(double side, double window)
{
    // Without this case, a side shorter than the overlap would need zero sheets.
    if (side <= window)
        return 1;
    // n sheets cover n * (window - overlap) + overlap. A side of 400 on windows of 190 gives 385 /
    // 175 = 2.2, so 3 sheets, which cover 540.
    return std::ceil((side - kOverlapMm) / (window - kOverlapMm));
}

SheetPlan planFor(double side, Paper paper, Orientation orientation, double& count)
{
    const PaperSize size = paperSize(paper);
    SheetPlan plan;
    plan.paper = paper;
    plan.orientation = orientation;
    plan.paperWidthMm = orientation == Orientation::Portrait ? size.widthMm : size.heightMm;
    plan.paperHeightMm = orientation == Orientation::Portrait ? size.heightMm : size.widthMm;
    // On portrait A4 this leaves a window of 190 by 243 mm, with the strip directly below it.
    plan.window = {kMarginMm, kMarginMm, plan.paperWidthMm - 2 * kMarginMm,
                   plan.paperHeightMm - 2 * kMarginMm - kStripHeightMm};
    plan.strip = {kMarginMm, plan.window.top + plan.window.height, plan.window.width,
                  kStripHeightMm};
    const double columns = sheetsAlong(side, plan.window.width);
    const double rows = sheetsAlong(side, plan.window.height);
    count = columns * rows;
    // Written as a negation so that NaN is refused too. Returning here keeps values that do not
    // fit out of the casts below; the plan then has no proper grid, and the caller must check
    // count before using it.
    if (!(count <= static_cast<double>(kMaxSheets)))
        return plan;
    plan.columns = static_cast<std::size_t>(columns);
    plan.rows = static_cast<std::size_t>(rows);
    // The grid centred on the plate.
    plan.gridLeftMm =
        -(static_cast<double>(plan.columns) * plan.columnStepMm() + kOverlapMm) / 2;
    // Positive, as plate Y grows upward. Two rows on portrait A4 span 2 * 228 + 15 = 471 mm, so
    // the top is at 235.5; three columns span 540 mm and start at -270.
    plan.gridTopMm = (static_cast<double>(plan.rows) * plan.rowStepMm() + kOverlapMm) / 2;
    return plan;
}

} // namespace

// Areas advance by less than their own size, which makes the overlap: with three portrait A4
// columns, the first shows X from -270 to -80 and the second from -95 to 95.
PlateRect SheetPlan::area(std::size_t sheet) const
{
    const double left = gridLeftMm + static_cast<double>(column(sheet)) * columnStepMm();
    const double top = gridTopMm - static_cast<double>(row(sheet)) * rowStepMm();
    return {left, top - window.height, left + window.width, top};
}

// Full scale, with no clamping: a point the sheet does not show lands outside its window, which
// lets shapes run past the edge.
Point SheetPlan::toPaper(std::size_t sheet, Point plate) const
{
    const PlateRect shown = area(sheet);
    return {window.left + (plate.x - shown.left), window.top + (shown.top - plate.y)};
}

std::array<Point, 4> SheetPlan::registrationMarks(std::size_t sheet) const
{
    const PlateRect shown = area(sheet);
    // Half the overlap from either side is the same place on the plate: in the example of the
    // columns above, -80 - 7.5 and -95 + 7.5 both give -87.5.
    const double inset = kOverlapMm / 2;
    return {{{shown.left + inset, shown.top - inset},
             {shown.right - inset, shown.top - inset},
             {shown.left + inset, shown.bottom + inset},
             {shown.right - inset, shown.bottom + inset}}};
}

std::string SheetPlan::sheetName(std::size_t sheet) const
{
    return "Feuille " + std::to_string(sheet + 1) + " / " + std::to_string(sheetCount()) +
           " \u2014 rangée " + std::to_string(row(sheet) + 1) + ", colonne " +
           std::to_string(column(sheet) + 1);
}

SheetPlan planSheets(double sideMm, Paper paper)
{
    double portraitCount = 0;
    double landscapeCount = 0;
    const SheetPlan portrait = planFor(sideMm, paper, Orientation::Portrait, portraitCount);
    const SheetPlan landscape = planFor(sideMm, paper, Orientation::Landscape, landscapeCount);
    // A NaN side counts as too large in both.
    if (!(std::min(portraitCount, landscapeCount) <= static_cast<double>(kMaxSheets)))
        throw Error(messages::templateTooManySheets(kMaxSheets, paperTitle(paper)));
    // The smaller count has passed the check, so the plan returned is never one that planFor left
    // without its grid.
    return landscapeCount < portraitCount ? landscape : portrait;
}

AssemblyMap assemblyMap(const SheetPlan& plan, const PaperRect& box, double plateRadiusMm)
{
    // The grid is centred on the plate, so its sides are twice the distances to its left and top
    // edges.
    const double gridWidth = -2 * plan.gridLeftMm;
    const double gridHeight = 2 * plan.gridTopMm;
    AssemblyMap map;
    // One scale for both directions keeps the plate round. A grid of 540 by 471 mm in a box of 45
    // by 20 takes 20 / 471 = 0.042, and the width left over is split between both sides.
    map.scale = std::min(box.width / gridWidth, box.height / gridHeight);
    const double left = box.left + (box.width - gridWidth * map.scale) / 2;
    const double top = box.top + (box.height - gridHeight * map.scale) / 2;
    const auto paperX = [&](double x) { return left + (x - plan.gridLeftMm) * map.scale; };
    const auto paperY = [&](double y) { return top + (plan.gridTopMm - y) * map.scale; };
    for (std::size_t sheet = 0; sheet < plan.sheetCount(); ++sheet) {
        // Cut at the registration marks, outer sheets keep their outer edge.
        const PlateRect shown = plan.area(sheet);
        const double inset = kOverlapMm / 2;
        // Neighbouring cells therefore meet along one line instead of overlapping.
        const double x0 = plan.column(sheet) == 0 ? shown.left : shown.left + inset;
        const double x1 = plan.column(sheet) + 1 == plan.columns ? shown.right
                                                                 : shown.right - inset;
        const double y0 = plan.row(sheet) == 0 ? shown.top : shown.top - inset;
        const double y1 = plan.row(sheet) + 1 == plan.rows ? shown.bottom : shown.bottom + inset;
        // y0 is the upper edge in plate terms, so the height is y0 - y1. Cells are added in sheet
        // order, and callers use a sheet's number as the index.
        map.cells.push_back({paperX(x0), paperY(y0), (x1 - x0) * map.scale,
                             (y0 - y1) * map.scale});
    }
    map.plateCentre = {paperX(0), paperY(0)};
    map.plateRadius = plateRadiusMm * map.scale;
    return map;
}

namespace {

// How far the label's box keeps from the circle's line: positive when wholly inside or wholly
// outside the circle, negative when the line crosses it.
double clearance(Point at, double width, double height, Point centre, double radius)
{
    // The box's edges are taken relative to the circle's centre, so the distances below are plain
    // lengths from the origin.
    const double left = at.x - width / 2 - centre.x;
    const double right = at.x + width / 2 - centre.x;
    const double top = at.y - height / 2 - centre.y;
    const double bottom = at.y + height / 2 - centre.y;
    // Zero when the box spans the centre in this direction, otherwise the distance to its nearer
    // edge.
    const double nearX = left > 0 ? left : right < 0 ? -right : 0;
    const double nearY = top > 0 ? top : bottom < 0 ? -bottom : 0;
    const double nearest = std::hypot(nearX, nearY);
    const double farthest =
        std::hypot(std::max(std::abs(left), std::abs(right)), std::max(std::abs(top), std::abs(bottom)));
    // At most one term is positive. With a radius of 10 and a box from 2 to 4 by -1 to 1, the
    // farthest corner is at 4.12 and the result 5.88; moved to 8 to 12, the box crosses the line
    // and gives -2.
    return std::max(radius - farthest, nearest - radius);
}

// The centre of a box of `width` × `height` inside `cell` farthest from the circle's line,
// and how far it keeps from it.
std::pair<Point, double> clearestPlace(const PaperRect& cell, double width, double height,
                                       Point centre, double radius)
{
    // Candidates on a grid over the room the box leaves in the cell, the cell's centre first
    // so that it wins a tie.
    constexpr int kSteps = 8;
    // A box larger than the cell has no room to move, and the candidates below then stay centred
    // in that direction.
    const double roomX = std::max(0.0, cell.width - width);
    const double roomY = std::max(0.0, cell.height - height);
    Point best{cell.left + cell.width / 2, cell.top + cell.height / 2};
    double bestClearance = clearance(best, width, height, centre, radius);
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const Point at{cell.left + std::min(width, cell.width) / 2 + roomX * i / kSteps,
                           cell.top + std::min(height, cell.height) / 2 + roomY * j / kSteps};
            const double clear = clearance(at, width, height, centre, radius);
            // The tiny margin keeps rounding errors from beating the cell's centre or an earlier
            // candidate.
            if (clear > bestClearance + 1e-9) {
                best = at;
                bestClearance = clear;
            }
        }
    }
    return {best, bestClearance};
}

} // namespace

LabelPlace placeLabel(const PaperRect& cell, double widthPerEm, double heightPerEm, double em,
                      Point centre, double radius)
{
    // Off the cell's lines too, so that neighbours' numbers never run together.
    const double pad = 0.1 * std::min(cell.width, cell.height);
    const PaperRect inner{cell.left + pad, cell.top + pad, cell.width - 2 * pad,
                          cell.height - 2 * pad};
    LabelPlace place;
    // Each try is 15 % smaller: from 2 mm it goes 2, 1.7, 1.45 and so on to 0.54, the last above a
    // quarter. If none clears the outline, the smallest one tried is returned all the same.
    for (double tried = em; tried >= em / 4; tried *= 0.85) {
        const auto [at, clear] =
            clearestPlace(inner, widthPerEm * tried, heightPerEm * tried, centre, radius);
        place = {at, tried};
        if (clear > 0)
            break;
    }
    return place;
}

} // namespace cercles::drilling
