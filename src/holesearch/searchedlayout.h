#pragma once

#include "searchtexts.h"

#include "engine/canvas.h"
#include "fabrication/fabrication.h"
#include "engine/layouttargets.h"
#include "packing/packing.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cercles {

// What a search for the most holes gives, with what it is measured against.
struct SearchedLayout {
    packing::Plate plate;
    // From the plate centre outward, and counter-clockwise from the right among holes at the
    // same distance; numbered from 1 in this order.
    std::vector<packing::Centre> holes;
    std::size_t latticeCount = 0;
    std::optional<std::size_t> concentricCount; // none when that run stopped at an error
    std::optional<std::size_t> honeycombCount;
    // On a plate with a margin, an opening or fixing holes: the band's concentric rings, the
    // yardstick there instead of the two arrangements.
    std::optional<std::size_t> ringsCount;
    // The plate was too large for the search, which gave the exact lattice instead.
    bool latticeOnly = false;
    // The stop or the end of the budget came before the lattice was found exactly.
    bool latticeCutShort = false;
    double secondsToBest = 0;
};

// Reads the texts, lays out both arrangements as the search's starts and searches within
// `limits`; a timed budget covers the arrangements, which the stop and the clock cut short. `progress` and `stop` go to the search (packing::findMostHoles). Raises Error on
// texts that do not read as lengths and on a zero or negative d + e.
SearchedLayout searchMostHoles(const SearchTexts& texts, const packing::SearchLimits& limits,
                               const std::function<void(const packing::SearchProgress&)>& progress = {},
                               const std::atomic<bool>* stop = nullptr);

// Numbers the holes as the searches give them: from the plate centre outward, and on one
// circle (to a millionth of `pitch`) counter-clockwise from the right.
void numberFromTheCentre(std::vector<packing::Centre>& holes, double pitch);

// Said when the plate was too large for the search.
inline constexpr std::string_view kLatticeOnlyNotice =
    "Plaque trop grande pour la recherche : le résultat est la meilleure grille régulière triangulaire";

// Said when the stop or the end of the budget came before the lattice was found exactly.
inline constexpr std::string_view kLatticeCutShortNotice =
    "Recherche arrêtée avant la fin de la grille régulière : le résultat est la meilleure "
    "grille examinée";

// What the result needs said beside it (one of the two notices above), or nothing.
std::optional<std::string_view> searchNotice(const SearchedLayout& layout);

// "Concentrique 173 · Nid d'abeilles 195 · Grille régulière 199 · Trouvé 199", the counts
// grouped by three (U+202F) from four digits on; an arrangement that stopped at an error
// shows "—". On a plate with features, the baselines for its shape:
// "Anneaux 120 · Grille régulière 131 · Trouvé 134".
std::string comparisonLine(const SearchedLayout& layout);

// The coordinate table: a header, then one line per hole: its number, X and Y in units from
// the plate centre (Y upward, as in the exports), in the tables' fixed-point text.
void writeCoordinateTable(const SearchedLayout& layout, std::string_view decimalSeparator,
                          TextTable& table);

// The plate and its holes on the plate canvas, as the arrangements draw them: the plate
// outline, then every hole's disc in `holeColour` with its cross.
void drawSearchedLayout(Canvas& canvas, const SearchedLayout& layout, Colour holeColour);

// The layout for the DXF, SVG and CSV exports; like an arrangement's run, not exportable when
// the plate or hole diameter is zero or less.
FabricationModel searchedFabrication(const SearchedLayout& layout);

} // namespace cercles
