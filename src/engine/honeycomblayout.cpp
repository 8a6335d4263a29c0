#include "error.h"
#include "extended.h"
#include "layout.h"
#include "messages.h"
#include "numbertext.h"
#include "orderedchunks.h"
#include "primitives.h"
#include "runstart.h"

#include <cmath>
#include <optional>
#include <tbb/parallel_for.h>
#include <vector>
#include <string>

namespace cercles {

namespace {

using fp::ext;
using fp::store;
using fp::widen;

constexpr std::string_view kCoordinateHeader = "N      X        Y";
constexpr ext kCentre = kPlateCentre;

// The quantities of one run, all in canvas pixels.
struct Grid {
    double Dp, dp, ep; // plate, hole, gap
    double P;          // pitch within a row
    double H;          // distance between rows
    double R, r;       // plate and hole radius
};

// One row's candidate positions: the first (largest) offset and how many follow, one pitch
// apart.
struct Row {
    double y;
    double firstX;
    std::int64_t positions;
};

// The row's reach in whole pitches, or nothing when it is beyond 64 bits (the run then fails
// at that row, where the division is made for real).
std::optional<std::int64_t> rowReach(const Grid& g, std::int32_t i, double& y)
{
    y = store(widen(i) * widen(g.H));
    const double m = store(widen(g.R) - widen(i) * widen(g.H));
    const double q = store(2 * widen(g.R) * widen(m) - widen(m) * widen(m));
    const double chord = q > 0 ? store(2 * std::sqrt(widen(q))) : 200.0;
    const ext inner = i % 2 == 0 ? widen(g.r) : widen(g.dp);
    const ext quotient = fp::divide(widen(chord) / 2 - inner - widen(g.ep), widen(g.P));
    if (!fp::truncFits64(quotient))
        return std::nullopt;
    return fp::trunc64(quotient);
}

Row row(const Grid& g, std::int32_t i)
{
    double y = 0;
    const std::optional<std::int64_t> reach = rowReach(g, i, y);
    if (!reach)
        fp::raiseInvalidOperation();
    const std::int32_t lo = fp::narrow32(*reach);
    if (i % 2 == 0)
        return {y, store(widen(lo) * widen(g.P)), 2 * static_cast<std::int64_t>(lo) + 1};
    return {y, store(widen(lo) * widen(g.P) + widen(g.dp) / 2 + widen(g.ep) / 2),
            2 * static_cast<std::int64_t>(lo) + 2};
}

// Whether the hole at offset x of a row at height y lies inside the plate.
bool fits(const Grid& g, double x, double y)
{
    return widen(g.R) > std::sqrt(widen(x) * widen(x) + widen(y) * widen(y)) + widen(g.r);
}

// The rows 0 … lastRow gathered into parts of about `chunk` candidate positions each: the
// first row of every part, then lastRow + 1.
struct Workload {
    std::vector<std::int32_t> partStarts;
    std::int64_t positions = 0;
};

// Refuses, before the first hole is drawn, a run whose integers would not fit 32 bits or whose
// work would hang the program. It stops counting at a row whose reach is beyond 64 bits: the
// run itself fails there, after the rows before it, as it would without this check.
Workload workloadOf(const Grid& g, std::int32_t lastRow, std::int64_t chunk)
{
    if (static_cast<std::int64_t>(lastRow) + 1 > kMaxPositions)
        throw Error(std::string(messages::kTooManyPositions));
    Workload work;
    std::int64_t gathered = 0;
    bool counting = true;
    for (std::int32_t i = 0; i <= lastRow; ++i) {
        if (i == 0 || gathered >= chunk) {
            work.partStarts.push_back(i);
            gathered = 0;
        }
        if (!counting)
            continue;
        double y = 0;
        const std::optional<std::int64_t> reach = rowReach(g, i, y);
        if (!reach) {
            counting = false;
            continue;
        }
        fp::narrow32(*reach);
        const std::int64_t positions = 2 * *reach + (i % 2 == 0 ? 1 : 2);
        if (positions > 0) {
            work.positions += positions;
            gathered += positions;
        }
        if (work.positions > kMaxPositions)
            throw Error(std::string(messages::kTooManyPositions));
    }
    work.partStarts.push_back(lastRow + 1);
    return work;
}

// The holes rows first … last − 1 hold, counted as the run counts them (both holes of a
// mirrored pair). A row the run cannot lay out ends the count: the run stops there.
std::int64_t holesIn(const Grid& g, std::int32_t first, std::int32_t last)
{
    std::int64_t holes = 0;
    for (std::int32_t i = first; i < last; ++i) {
        Row candidates{};
        try {
            candidates = row(g, i);
        } catch (const Error&) {
            break;
        }
        double x = candidates.firstX;
        for (std::int64_t k = 0; k < candidates.positions; ++k) {
            if (fits(g, x, candidates.y))
                holes += i == 0 ? 1 : 2;
            x = store(widen(x) - widen(g.P));
        }
    }
    return holes;
}

// Lays out rows first … last − 1 and returns the number of the last hole drawn; N is that of
// the last hole drawn before them.
std::int32_t drawRows(const Grid& g, std::int32_t first, std::int32_t last, std::int32_t N,
                      const LayoutInput& input, RunOutput& out)
{
    Canvas& canvas = out.canvas();
    std::string line;
    // The upper hole of a position lies at 250 - y on the canvas, its mirrored twin at 250 + y.
    const auto place = [&](double x, double y, ext ySign, std::int32_t rowIndex) {
        const ext canvasY = kCentre + ySign * widen(y);
        drawHoleDisc(canvas, input.holeColour, kCentre - widen(x) - widen(g.r),
                     canvasY - widen(g.r), kCentre - widen(x) + widen(g.r),
                     canvasY + widen(g.r));
        // Croix2 takes its centre as doubles.
        drawCroix2(canvas, store(kCentre - widen(x)), store(canvasY));
        N = N + 1;
        line.clear();
        appendInteger(line, N);
        line += "     ";
        appendInteger(line, fp::round64(widen(x)));
        line += "      ";
        appendInteger(line, fp::round64(widen(y)));
        out.coordinates().appendLine(line);
        if (out.wantsHoles()) {
            const double holeY = static_cast<double>(-ySign * widen(y) / 2);
            out.hole({N, holeY < 0 ? -rowIndex : rowIndex,
                      static_cast<double>(-widen(x) / 2), holeY});
        }
    };

    for (std::int32_t i = first; i < last; ++i) {
        const Row candidates = row(g, i);
        const double y = candidates.y;
        double x = candidates.firstX;
        for (std::int64_t k = 0; k < candidates.positions; ++k) {
            if (fits(g, x, y)) {
                place(x, y, -1, i);
                if (i != 0)
                    place(x, y, +1, i);
            }
            x = store(widen(x) - widen(g.P));
        }
    }
    return N;
}

} // namespace

void runHoneycomb(const LayoutInput& input, const LayoutTargets& targets,
                  LayoutOutcome& outcome, const Parallelism& parallelism)
{
    Grid g{};
    const auto lengths = startRun(input, targets, outcome, {}, kCoordinateHeader,
                                  [](long double v) { return store(v * 2); });
    g.Dp = lengths[0];
    g.dp = lengths[1];
    g.ep = lengths[2];
    outcome.parameters = LayoutParameters{g.Dp / 2, g.dp / 2, g.ep / 2};

    g.P = store(widen(g.dp) + widen(g.ep));
    g.H = store(fp::divide(widen(g.P) / 2, std::tan(30 * fp::kDegreesToRadians)));
    g.R = store(widen(g.Dp) / 2);
    g.r = store(widen(g.dp) / 2);

    drawPlateOutline(targets.canvas, g.R);

    std::int64_t n = fp::round64(fp::divide(
        widen(g.Dp) - widen(g.dp) - widen(g.ep) - widen(g.ep), widen(g.H)));
    if (static_cast<ext>(n) * widen(g.H) + widen(g.dp) > widen(g.Dp))
        n = n - 1;
    const std::int32_t rowCount = fp::narrow32(n);
    const std::int32_t lastRow = fp::narrow32(fp::trunc64(static_cast<ext>(rowCount) / 2));

    const Workload work = workloadOf(g, lastRow, parallelism.chunk);
    const std::size_t parts = work.partStarts.size() - 1;
    const bool parallel = work.positions >= parallelism.rowPositionsFrom && parts > 1;

    // A part's holes are numbered on from those of the parts before it.
    std::vector<std::int32_t> firstNumber(parts + 1, 0);
    if (parallel) {
        std::vector<std::int64_t> holes(parts, 0);
        tbb::parallel_for(std::size_t{0}, parts, [&](std::size_t p) {
            holes[p] = holesIn(g, work.partStarts[p], work.partStarts[p + 1]);
        });
        // At most twice kMaxPositions holes: the numbers fit 32 bits.
        for (std::size_t p = 0; p < parts; ++p)
            firstNumber[p + 1] = static_cast<std::int32_t>(firstNumber[p] + holes[p]);
    }

    DirectOutput direct(targets, outcome, input.collectHoles);
    std::int32_t N = 0;
    runChunksInOrder(parts, parallel, direct, [&](std::size_t p, RunOutput& into) {
        const std::int32_t last = drawRows(g, work.partStarts[p], work.partStarts[p + 1],
                                           parallel ? firstNumber[p] : N, input, into);
        if (!parallel)
            N = last;
    });
    if (parallel)
        N = firstNumber[parts];

    std::string line = "Total= ";
    appendInteger(line, N);
    targets.rings.appendLine(line);
    outcome.count = N;
}

} // namespace cercles
