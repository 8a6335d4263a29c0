/*
 * Fills a round plate with concentric rings of holes around a centre hole, drawing them and
 * writing their coordinate and summary lines. The rings are computed first, one after the other,
 * because each follows from the diameter and reach of the one before. Drawing then needs just the
 * finished records, so whole rings can be handed out in parts. An error in the computation is held
 * until the rings found so far are drawn, then ends the run before the total and the centre hole.
 */
#include "error.h"
#include "extended.h"
#include "layout.h"
#include "messages.h"
#include "numbertext.h"
#include "orderedchunks.h"
#include "primitives.h"
#include "runstart.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace cercles {

namespace {

using fp::ext;
using fp::store;
using fp::widen;

constexpr std::string_view kRingHeader = "           C      Diam.   Nbr   Angle";
constexpr std::string_view kCentreHoleLine = "Cercle 0         0       1      0 ";
constexpr std::string_view kCoordinateHeader = "C     N        X            Y";
constexpr ext kCentre = kPlateCentre;

// One ring as the run's recurrence makes it: its index, diameter, hole count and angle
// step, and the hole count up to and including it.
struct Ring {
    std::int32_t i;
    // The diameter in units; at two pixels per unit the same number is the radius in pixels, which
    // is how drawRing uses it.
    double s;
    std::int32_t n;
    double a;
    // Counts the centre hole too: a first ring of 6 holes gives 7.
    std::int32_t T;
};

// The rings one after the other, as far as the recurrence goes from the reach L of the
// centre hole; `stop` is the error that ends it before the plate is full, raised once the
// rings before it are drawn.
std::vector<Ring> ringsOf(double D, double d, double e, double L, std::exception_ptr& stop)
{
    std::vector<Ring> rings;
    double s = d;
    std::int32_t i = 1;
    std::int32_t T = 1;
    try {
        // L + 2d is the outer diameter of the next ring and must stay strictly below D. With d =
        // 10 and e = 2, L starts at 14, so the first ring needs D above 34.
        while (widen(D) - 2 * widen(d) > widen(L)) {
            if (i > kMaxRings)
                throw Error(std::string(messages::kTooManyRings));
            // Each ring would lie no further out than the one before: the run could never end.
            if (widen(d) + widen(e) <= 0)
                throw Error(std::string(messages::kPitchNotPositive));

            // s starts as d, so the first ring adds one d and later rings two: 24, 48, 72 for d =
            // 10 and e = 2.
            s = i == 1 ? store(2 * widen(e) + widen(s) + widen(d))
                       : store((2 * widen(e) + widen(s)) + 2 * widen(d));
            const double c = store(fp::kPi * widen(s));
            const double o = store(widen(s) + widen(d));
            // Taking off a half turns the rounding into a floor: 75.4 / 12 = 6.28 becomes 5.78,
            // hence 6 holes. The test below drops one hole if n pitches still exceed the
            // circumference.
            std::int32_t n =
                fp::narrow32(fp::round64(fp::divide(widen(c), widen(d) + widen(e)) - 0.5L));
            if (widen(n) * widen(d) + widen(n) * widen(e) > widen(c))
                n = n - 1;
            const double a = store(fp::divide(360, widen(n)));
            L = store(2 * widen(e) + widen(o));
            // Added in 64 bits, so the sum cannot overflow before it is narrowed.
            T = fp::narrow32(static_cast<std::int64_t>(T) + n);
            rings.push_back({i, s, n, a, T});
            i = i + 1;
        }
    } catch (...) {
        stop = std::current_exception();
    }
    return rings;
}

void drawRing(const Ring& ring, double d, const LayoutInput& input, RunOutput& out)
{
    const std::string_view sep = input.decimalSeparator;
    Canvas& canvas = out.canvas();
    std::string line;
    // One step back, since the loop adds the step before placing a hole: the first lies at angle
    // 0.
    double theta = store(0 - widen(ring.a));
    for (std::int32_t k = 1; k <= ring.n; ++k) {
        theta = store(widen(theta) + widen(ring.a));
        const ext radians = widen(theta) * fp::kDegreesToRadians;
        const double x = store(std::cos(radians) * widen(ring.s));
        const double y = store(std::sin(radians) * widen(ring.s));

        drawHoleDisc(canvas, input.holeColour, store(widen(x) - widen(d) + kCentre),
                     store(widen(y) - widen(d) + kCentre), store(widen(x) + widen(d) + kCentre),
                     store(widen(y) + widen(d) + kCentre));
        drawCroix1(canvas, x, y);

        const ext unitsX = widen(x) / 2;
        const ext unitsY = widen(y) / 2;
        line.clear();
        appendInteger(line, ring.i);
        line += "     ";
        appendInteger(line, k);
        line += "     ";
        appendFixed(line, unitsX, 10, sep);
        line += "      ";
        appendFixed(line, unitsY, 10, sep);
        out.coordinates().appendLine(line);
        // Index 0 is the centre hole, so T = 7 and n = 6 give the first ring 1 to 6. Y changes
        // sign because canvas y runs downward; the text line keeps the canvas sign.
        if (out.wantsHoles())
            out.hole({ring.T - ring.n + k - 1, ring.i, static_cast<double>(unitsX),
                      static_cast<double>(-unitsY)});
    }

    line.assign("Cercle ");
    appendInteger(line, ring.i);
    line += "   ";
    appendFixed(line, ring.s, 10, sep);
    line += "   ";
    appendInteger(line, ring.n);
    line += "   ";
    appendFixed(line, ring.a, 4, sep);
    line += "\u00B0";
    out.rings().appendLine(line);
}

} // namespace

void runConcentric(const LayoutInput& input, const LayoutTargets& targets,
                   LayoutOutcome& outcome, const Parallelism& parallelism)
{
    const std::array<double, 3> lengths =
        startRun(input, targets, outcome, {kRingHeader, kCentreHoleLine}, kCoordinateHeader,
                 [](long double v) { return store(v); });
    const double D = lengths[0];
    const double d = lengths[1];
    const double e = lengths[2];
    outcome.parameters = LayoutParameters{D, d, e};

    const double L = store(2 * widen(e) + widen(d));
    drawPlateOutline(targets.canvas, D);

    std::exception_ptr stop;
    const std::vector<Ring> rings = ringsOf(D, d, e, L, stop);

    // Consecutive rings gathered into parts of about the chunk's size.
    std::vector<std::size_t> partStarts;
    std::int64_t work = 0;
    std::int64_t gathered = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        // A part closes once it holds at least a chunk of holes, and no ring is split: with a
        // chunk of 30, rings of 6, 12 and 18 share a part and the next ring opens another.
        if (r == 0 || gathered >= parallelism.chunk) {
            partStarts.push_back(r);
            gathered = 0;
        }
        const std::int64_t holes = rings[r].n > 0 ? rings[r].n : 0;
        gathered += holes;
        work += holes;
    }
    // End marker for the last part; with no rings it is the sole entry, giving zero parts.
    partStarts.push_back(rings.size());

    DirectOutput direct(targets, outcome, input.collectHoles);
    runChunksInOrder(partStarts.size() - 1, work >= parallelism.ringHolesFrom, direct,
                     [&](std::size_t part, RunOutput& into) {
                         for (std::size_t r = partStarts[part]; r < partStarts[part + 1]; ++r)
                             drawRing(rings[r], d, input, into);
                     });
    if (stop)
        std::rethrow_exception(stop);

    const std::int32_t T = rings.empty() ? 1 : rings.back().T;
    std::string line = "Total= ";
    appendInteger(line, T);
    targets.rings.appendLine(line);
    outcome.count = T;

    drawHoleDisc(targets.canvas, input.holeColour, kCentre - widen(d), kCentre - widen(d),
                 kCentre + widen(d), kCentre + widen(d));
    drawCentreMark(targets.canvas);
    // Goes in front because the ring holes, already collected, are numbered from 1.
    if (input.collectHoles)
        outcome.holes.insert(outcome.holes.begin(), PlacedHole{0, 0, 0.0, 0.0});
}

} // namespace cercles
