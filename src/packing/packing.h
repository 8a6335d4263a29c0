#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The most holes of diameter d, at least d + e apart, whose centres lie within (D - d) / 2 of
// the plate centre: equal circles of diameter d + e packed in a circle of diameter D + e.
namespace cercles::packing {

// A hole centre in units of length from the plate centre, X to the right and Y upward.
struct Centre {
    double x = 0;
    double y = 0;
};

// n fixing holes of diameter DF on a bolt circle of diameter DP, the first at A degrees from
// +X, counter-clockwise ("4 trous Ø 5 sur Ø 180 à 45°").
struct FixingCircle {
    int count = 0;            // n
    double diameter = 0;      // DF
    double circleDiameter = 0; // DP
    double angleDegrees = 0;  // A
};

// What a real plate has beyond the bare disc, in units of length: the least material M
// between an LED hole and every other edge (the rim, the opening, each fixing hole), a
// central opening of diameter DI (0: none) and fixing holes. Checked by plateShape
// (plateshape.h).
struct PlateFeatures {
    double margin = 0;          // M
    double openingDiameter = 0; // DI
    std::optional<FixingCircle> fixings;
};

// The three lengths as parsed from the user's texts, and the plate's features.
struct Plate {
    double plateDiameter = 0; // D
    double holeDiameter = 0;  // d
    double gap = 0;           // e
    PlateFeatures features{};
};

// Comparisons with the limits allow a fraction of the pitch d + e, so that a plate scaled as
// a whole (another unit) gives the same layout scaled; but never less than kTolerance in units
// of length, which the exports' ten decimals need.
inline constexpr double kTolerance = 1e-9;
inline constexpr double kRelativeTolerance = 1e-9;
double layoutTolerance(const Plate& plate);

// Below this pitch d + e, the ten decimals of the exports no longer hold the layout: such
// plates are refused.
inline constexpr double kSmallestPitch = 1e-4;

// Whether every centre lies within (D - d) / 2 - M of the plate centre, off the opening and
// the fixing holes by M + d / 2 (plateshape.h), and any two are at least d + e apart, each
// within layoutTolerance(plate). Independent of the search, which it checks. False on
// features plateShape refuses.
bool isValidLayout(const Plate& plate, const std::vector<Centre>& holes);

// The coordinates as the exports write them: each printed to ten decimals and read back.
std::vector<Centre> roundedForExport(const std::vector<Centre>& holes);

// The triangular lattice of pitch d + e that puts the most centres in the disc, over every
// translation, found exactly; its centres sorted from the plate centre outward. Raises
// Error when d + e is zero or negative or below kSmallestPitch, a length is not a finite
// number, or the plate would hold more than two million holes. When `interrupted` (asked
// often) answers true, the best translation examined so far is taken.
struct LatticeResult {
    std::vector<Centre> holes;
    bool complete = true; // every candidate translation was examined
};
LatticeResult bestLattice(const Plate& plate, const std::function<bool()>& interrupted);
std::vector<Centre> bestLattice(const Plate& plate);

// Beyond this ratio (D + e) / (d + e) the search gives the exact lattice (or a better start).
inline constexpr double kMaxSearchRatio = 150;

struct SearchLimits {
    double seconds = 3; // wall-clock budget
    // When set, the search stops after this many penalty evaluations instead of on the
    // clock, and the same seed gives the same layout with the same build and mathematical
    // library, whatever the thread count.
    std::optional<std::uint64_t> evaluations;
    std::uint64_t seed = 1;
    unsigned threads = 0; // 0: every core
};

struct SearchProgress {
    std::size_t bestCount = 0;
    double fractionDone = 0;   // of the budget, 0 to 1
    double secondsToBest = 0;  // since the search started
};

struct SearchResult {
    // Valid (isValidLayout) on the numbers as exported: every coordinate rounded to ten
    // decimals before the final check.
    std::vector<Centre> holes;
    std::size_t latticeCount = 0;
    // The plate's ratio (D + e) / (d + e) is beyond what the search handles (above
    // kMaxSearchRatio): the result is the exact lattice, or a valid start holding more.
    bool latticeOnly = false;
    // False when the stop or the end of the budget came before the lattice was found exactly:
    // latticeCount is then that of the best translation examined.
    bool latticeComplete = true;
    // On a plate with features: the concentric rings of the band (bandrings.h), a yardstick.
    std::optional<std::size_t> ringsCount;
    double secondsToBest = 0;
};

// Searches for the layout with the most holes, starting from the best of the lattice and
// `starts` (other layouts of the same plate, such as the concentric and honeycomb
// arrangements; invalid ones are ignored), never returning fewer holes than the best valid
// start. On a plate with features, the starts keep only their holes within the shape, and the
// band's rings (SearchResult::ringsCount) are one more start. `progress` (if given) is called from the calling thread whenever the best count
// changes and at least every tenth of a second; `stop` (if given) ends the search early with
// the best layout found so far. Raises Error as bestLattice does; a plate on which no hole
// fits gives no hole. The result's holes are sorted from the plate centre outward.
SearchResult findMostHoles(const Plate& plate, const SearchLimits& limits,
                           const std::vector<std::vector<Centre>>& starts = {},
                           const std::function<void(const SearchProgress&)>& progress = {},
                           const std::atomic<bool>* stop = nullptr);

} // namespace cercles::packing
