/*
 * Searches for the most holes on a plain plate and presents the result as a comparison line, a
 * coordinate table, a drawing and a fabrication model. searchMostHoles parses the texts, collects
 * the arrangements that succeeded as starts, searches, then sorts the holes by distance from the
 * centre. The remaining functions take the finished layout as const, and the table and the model
 * both derive hole numbers from its order.
 */
#include "searchedlayout.h"

#include "arrangementstarts.h"

#include "engine/extended.h"
#include "engine/numbertext.h"
#include "engine/primitives.h"

#include <algorithm>
#include <cmath>

namespace cercles {

namespace {

constexpr std::string_view kCoordinateHeader = "N        X            Y";

std::string countText(const std::optional<std::size_t>& count)
{
    // The dash stands for a run that gave no layout, as distinct from a count of 0.
    return count ? integerText(static_cast<std::int64_t>(*count)) : std::string("\u2014");
}

} // namespace

SearchedLayout searchMostHoles(const SearchTexts& texts, const packing::SearchLimits& limits,
                               const std::function<void(const packing::SearchProgress&)>& progress,
                               const std::atomic<bool>* stop)
{
    SearchedLayout layout;
    layout.plate = parsePlate(texts);

    // Only findMostHoles below receives the limits and the stop; the arrangements are run before
    // it with the texts alone.
    const ArrangementStarts arrangements = arrangementStarts(texts);
    std::vector<std::vector<packing::Centre>> starts;
    // An arrangement that failed is left out of the starts and its count stays empty, so the
    // search goes on with the other one or with none.
    if (arrangements.concentric) {
        layout.concentricCount = arrangements.concentric->size();
        starts.push_back(*arrangements.concentric);
    }
    if (arrangements.honeycomb) {
        layout.honeycombCount = arrangements.honeycomb->size();
        starts.push_back(*arrangements.honeycomb);
    }

    packing::SearchResult result =
        packing::findMostHoles(layout.plate, limits, starts, progress, stop);
    layout.latticeCount = result.latticeCount;
    layout.latticeOnly = result.latticeOnly;
    layout.secondsToBest = result.secondsToBest;
    layout.holes = std::move(result.holes);
    // Numbered from the centre outward, then counter-clockwise from the right.
    std::stable_sort(layout.holes.begin(), layout.holes.end(),
                     [](const packing::Centre& a, const packing::Centre& b) {
                         const double ra = std::hypot(a.x, a.y);
                         const double rb = std::hypot(b.x, b.y);
                         if (ra != rb)
                             return ra < rb;
                         return std::atan2(a.y, a.x) < std::atan2(b.y, b.x);
                     });
    return layout;
}

std::string comparisonLine(const SearchedLayout& layout)
{
    std::string line = "Concentrique " + countText(layout.concentricCount);
    line += " \u00b7 Nid d'abeilles " + countText(layout.honeycombCount);
    line += " \u00b7 R\u00e9seau " + countText(layout.latticeCount);
    // The size converts to a filled optional, so this count always prints as a number.
    line += " \u00b7 Trouv\u00e9 " + countText(layout.holes.size());
    return line;
}

void writeCoordinateTable(const SearchedLayout& layout, std::string_view decimalSeparator,
                          TextTable& table)
{
    // Emptied first, so that writing a second layout replaces the rows of the one before.
    table.clear();
    table.appendLine(kCoordinateHeader);
    std::string line;
    std::int64_t number = 0;
    for (const packing::Centre& hole : layout.holes) {
        // One buffer serves all the rows; without this, each row would repeat those before it.
        line.clear();
        appendInteger(line, ++number);
        line += "     ";
        appendFixed(line, hole.x, 10, decimalSeparator);
        line += "      ";
        appendFixed(line, hole.y, 10, decimalSeparator);
        table.appendLine(line);
    }
}

void drawSearchedLayout(Canvas& canvas, const SearchedLayout& layout, Colour holeColour)
{
    using fp::ext;
    canvas.repaint();
    // Drawn before the holes so that the discs lie on top of the plate.
    drawPlateOutline(canvas, layout.plate.plateDiameter);
    // Two pixels per unit, the canvas's y downward; the hole diameter is its radius in pixels.
    const ext d = fp::widen(layout.plate.holeDiameter);
    for (const packing::Centre& hole : layout.holes) {
        // A hole at (3, -1) gives 6 and 2: 6 pixels right of the plate centre and 2 below it. With
        // a diameter of 4 its disc reaches 4 pixels each way, which is 2 units.
        const double x = 2 * hole.x;
        const double y = -2 * hole.y;
        const ext cx = kPlateCentre + fp::widen(x);
        const ext cy = kPlateCentre + fp::widen(y);
        drawHoleDisc(canvas, holeColour, cx - d, cy - d, cx + d, cy + d);
        // Given the offsets from the plate centre, not the canvas positions cx and cy.
        drawCroix1(canvas, x, y);
    }
}

FabricationModel searchedFabrication(const SearchedLayout& layout)
{
    FabricationModel model;
    model.searched = true;
    model.plateDiameter = layout.plate.plateDiameter;
    model.holeDiameter = layout.plate.holeDiameter;
    model.holes.reserve(layout.holes.size());
    // Raised before each use, so numbering starts at 1 and matches the coordinate table's for the
    // same layout.
    std::int32_t number = 0;
    for (const packing::Centre& hole : layout.holes) {
        auto& placed = model.holes.emplace_back();
        placed.number = ++number;
        placed.group = 0;
        placed.x = hole.x;
        placed.y = hole.y;
    }
    // The negated form also catches NaN, for which both comparisons are false. The model is still
    // returned with its holes, and problem carries the refusal.
    if (!(model.plateDiameter > 0 && model.holeDiameter > 0))
        model.problem = kNotAPlate;
    return model;
}

} // namespace cercles
