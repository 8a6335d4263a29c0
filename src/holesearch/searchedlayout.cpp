/*
 * Runs a search for the most holes from typed texts and turns its result into a comparison line, a
 * coordinate table, a drawing and a fabrication model. searchMostHoles fills the SearchedLayout:
 * it parses the plate, runs the two arrangements as starts, searches with what is left of the
 * budget and puts the holes in order. The output functions only read that layout. Hole numbers are
 * not stored in it: the table and the model each count from 1 along layout.holes, so they agree as
 * long as its order is left alone.
 */
#include "searchedlayout.h"


#include "arrangementstarts.h"
#include "plateshapedrawing.h"

#include "packing/plateshape.h"

#include "engine/extended.h"
#include "engine/numbertext.h"
#include "engine/primitives.h"
#include "fabrication/fabricationmessages.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace cercles {

namespace {

constexpr std::string_view kCoordinateHeader = "N        X            Y";

// A missing count gives a dash, while a run that ended with no holes gives 0.
std::string countText(const std::optional<std::size_t>& count)
{
    return count ? groupedIntegerText(static_cast<std::int64_t>(*count)) : std::string("\u2014");
}

} // namespace

// Distances are compared to a millionth of the pitch, so that holes on the same circle stay
// together whatever the rounding of their coordinates.
void numberFromTheCentre(std::vector<packing::Centre>& holes, double pitch)
{
    // Each hole travels with its keys, so that its distance and angle are worked out once and not
    // at every comparison.
    struct Key {
        double distance;
        double angle;
        packing::Centre hole;
    };
    std::vector<Key> keys;
    keys.reserve(holes.size());
    for (const packing::Centre& hole : holes) {
        double angle = std::atan2(hole.y, hole.x);
        // atan2 gives -π to π; lifting the negative half makes the angle grow from 0 at the right
        // through a full turn. A hole straight below goes from -π/2 to 3π/2 and so comes after
        // those above and to the left.
        if (angle < 0)
            angle += 2 * std::numbers::pi;
        // Rounding gives whole numbers that compare exactly: with a pitch of 10, distances of 20
        // and 20.000000001 both become 2000000. A tolerance inside the comparison would not do,
        // since near-equality is not transitive and the sort needs an order that is. The pitch
        // must not be zero.
        keys.push_back({std::round(std::hypot(hole.x, hole.y) / pitch * 1e6), angle, hole});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.angle < b.angle;
    });
    for (std::size_t i = 0; i < keys.size(); ++i)
        holes[i] = keys[i].hole;
}

SearchedLayout searchMostHoles(const SearchTexts& texts, const packing::SearchLimits& limits,
                               const std::function<void(const packing::SearchProgress&)>& progress,
                               const std::atomic<bool>* stop)
{
    SearchedLayout layout;
    // Read first, so that texts it refuses raise Error before an arrangement is run.
    layout.plate = parsePlate(texts);

    // The budget covers the arrangements too: what they use is taken from the search's.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    StartsCutOff cutOff{stop, std::nullopt};
    // With a limit on evaluations, the arrangements get the stop but no deadline, and the caller's
    // limits reach the search unchanged.
    const bool timed = !limits.evaluations;
    // Bounded as the search bounds its own: up to a year, none when not positive.
    const double seconds = limits.seconds > 0 ? std::min(limits.seconds, 3.2e7) : 0.0;
    // The cap on the seconds keeps this cast within the clock's integer ticks: 3.2e7 seconds are
    // 3.2e16 nanoseconds, against a 64-bit limit near 9.2e18. With 0 seconds the deadline is the
    // starting time itself, so it has already come.
    if (timed)
        cutOff.deadline = started + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    const ArrangementStarts arrangements = arrangementStarts(texts, cutOff);
    // Holds two, one or no starts; the search is run in each case.
    std::vector<std::vector<packing::Centre>> starts;
    if (arrangements.concentric) {
        layout.concentricCount = arrangements.concentric->size();
        starts.push_back(*arrangements.concentric);
    }
    if (arrangements.honeycomb) {
        layout.honeycombCount = arrangements.honeycomb->size();
        starts.push_back(*arrangements.honeycomb);
    }

    packing::SearchLimits searchLimits = limits;
    // Of a 10-second budget with 3 spent on the arrangements, 7 go to the search. An arrangement
    // ends a little after its deadline, hence the floor at zero.
    if (timed)
        searchLimits.seconds =
            std::max(0.0, seconds - std::chrono::duration<double>(Clock::now() - started).count());
    packing::SearchResult result =
        packing::findMostHoles(layout.plate, searchLimits, starts, progress, stop);
    layout.latticeCount = result.latticeCount;
    layout.latticeOnly = result.latticeOnly;
    layout.latticeCutShort = !result.latticeComplete;
    layout.ringsCount = result.ringsCount;
    layout.secondsToBest = result.secondsToBest;
    layout.holes = std::move(result.holes);
    // parsePlate has refused a pitch of zero or less, so it can serve as a divisor here.
    numberFromTheCentre(layout.holes, layout.plate.holeDiameter + layout.plate.gap);
    return layout;
}

std::optional<std::string_view> searchNotice(const SearchedLayout& layout)
{
    // Tested first because it wins when both flags are set: the other notice calls the result the
    // best lattice, which an unfinished examination cannot claim.
    if (layout.latticeCutShort)
        return kLatticeCutShortNotice;
    if (layout.latticeOnly)
        return kLatticeOnlyNotice;
    return std::nullopt;
}

std::string comparisonLine(const SearchedLayout& layout)
{
    std::string line;
    // The presence of ringsCount decides, not the plate's features; the arrangements' counts are
    // then left out even when they are known.
    if (layout.ringsCount) {
        line = "Anneaux " + countText(layout.ringsCount);
    } else {
        line = "Concentrique " + countText(layout.concentricCount);
        line += " \u00b7 Nid d'abeilles " + countText(layout.honeycombCount);
    }
    // These two counts are plain numbers, which convert to filled optionals, so they never show as
    // a dash.
    line += " \u00b7 Grille r\u00e9guli\u00e8re " + countText(layout.latticeCount);
    line += " \u00b7 Trouv\u00e9 " + countText(layout.holes.size());
    return line;
}

void writeCoordinateTable(const SearchedLayout& layout, std::string_view decimalSeparator,
                          TextTable& table)
{
    table.clear();
    table.appendLine(kCoordinateHeader);
    std::string line;
    std::int64_t number = 0;
    for (const packing::Centre& hole : layout.holes) {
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
    // The plate comes before the holes, as its white fill would otherwise cover them.
    drawPlateShape(canvas, layout.plate);
    // Two pixels per unit, the canvas's y downward; the hole diameter is its radius in pixels.
    const ext d = fp::widen(layout.plate.holeDiameter);
    for (const packing::Centre& hole : layout.holes) {
        const double x = 2 * hole.x;
        const double y = -2 * hole.y;
        const ext cx = kPlateCentre + fp::widen(x);
        const ext cy = kPlateCentre + fp::widen(y);
        drawHoleDisc(canvas, holeColour, cx - d, cy - d, cx + d, cy + d);
        // The cross takes offsets from the plate centre, where the disc takes canvas positions: a
        // hole at (10, 5) passes 20 and -10.
        drawCroix1(canvas, x, y);
    }
}

FabricationModel searchedFabrication(const SearchedLayout& layout)
{
    FabricationModel model;
    model.searched = true;
    model.plateDiameter = layout.plate.plateDiameter;
    model.holeDiameter = layout.plate.holeDiameter;
    model.gap = layout.plate.gap;
    model.holes.reserve(layout.holes.size());
    std::int32_t number = 0;
    for (const packing::Centre& hole : layout.holes) {
        auto& placed = model.holes.emplace_back();
        placed.number = ++number;
        placed.group = 0;
        placed.x = hole.x;
        placed.y = hole.y;
    }
    const packing::PlateFeatures& features = layout.plate.features;
    // A margin or opening of zero or less counts as absent and leaves the model's own default.
    if (features.margin > 0)
        model.margin = features.margin;
    if (features.openingDiameter > 0)
        model.openingDiameter = features.openingDiameter;
    if (features.fixings) {
        for (const packing::Centre& centre : packing::fixingCentres(*features.fixings))
            model.fixings.push_back({centre.x, centre.y, features.fixings->diameter});
    }
    model.problem.clear();
    // Written as a negation so that a NaN diameter is refused as well; it would slip through a
    // test for zero or less.
    if (!(model.plateDiameter > 0 && model.holeDiameter > 0))
        model.problem = messages::kNotAPlate;
    return model;
}

} // namespace cercles
