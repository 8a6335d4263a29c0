#include "decimalparser.h"
#include "error.h"
#include "extended.h"
#include "layout.h"
#include "messages.h"
#include "numbertext.h"
#include "primitives.h"

#include <cmath>
#include <optional>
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
std::optional<std::int64_t> rowReach(const Grid& g, std::int32_t i, double& y, double& chord)
{
    y = store(widen(i) * widen(g.H));
    const double m = store(widen(g.R) - widen(i) * widen(g.H));
    const double q = store(2 * widen(g.R) * widen(m) - widen(m) * widen(m));
    chord = q > 0 ? store(2 * std::sqrt(widen(q))) : 200.0;
    const ext inner = i % 2 == 0 ? widen(g.r) : widen(g.dp);
    const ext quotient = fp::divide(widen(chord) / 2 - inner - widen(g.ep), widen(g.P));
    if (!fp::truncFits64(quotient))
        return std::nullopt;
    return fp::trunc64(quotient);
}

Row row(const Grid& g, std::int32_t i)
{
    double y = 0;
    double chord = 0;
    const std::optional<std::int64_t> reach = rowReach(g, i, y, chord);
    if (!reach)
        fp::raiseInvalidOperation();
    const std::int32_t lo = fp::narrow32(*reach);
    if (i % 2 == 0)
        return {y, store(widen(lo) * widen(g.P)), 2 * static_cast<std::int64_t>(lo) + 1};
    return {y, store(widen(lo) * widen(g.P) + widen(g.dp) / 2 + widen(g.ep) / 2),
            2 * static_cast<std::int64_t>(lo) + 2};
}

// Refuses, before the first hole is drawn, a run whose integers would not fit 32 bits or whose
// work would hang the program. It stops counting at a row whose reach is beyond 64 bits: the
// run itself fails there, after the rows before it, as it would without this check.
void checkWorkload(const Grid& g, std::int32_t lastRow)
{
    if (static_cast<std::int64_t>(lastRow) + 1 > kMaxPositions)
        throw Error(std::string(messages::kTooManyPositions));
    std::int64_t total = 0;
    for (std::int32_t i = 0; i <= lastRow; ++i) {
        double y = 0;
        double chord = 0;
        const std::optional<std::int64_t> reach = rowReach(g, i, y, chord);
        if (!reach)
            return;
        fp::narrow32(*reach);
        const std::int64_t positions = 2 * *reach + (i % 2 == 0 ? 1 : 2);
        if (positions > 0)
            total += positions;
        if (total > kMaxPositions)
            throw Error(std::string(messages::kTooManyPositions));
    }
}

} // namespace

void runHoneycomb(const LayoutInput& input, const LayoutTargets& out)
{
    const std::string_view sep = input.decimalSeparator;

    out.canvas.repaint();
    out.rings.clear();
    out.coordinates.clear();
    out.coordinates.appendLine(kCoordinateHeader);

    Grid g{};
    g.Dp = store(parseDecimal(input.outerDiameter, sep) * 2);
    g.dp = store(parseDecimal(input.holeDiameter, sep) * 2);
    g.ep = store(parseDecimal(input.gap, sep) * 2);

    const LayoutParameters parameters{g.Dp / 2, g.dp / 2, g.ep / 2};
    out.parameters.store(parameters);
    if (out.holes)
        out.holes->plate(parameters);

    g.P = store(widen(g.dp) + widen(g.ep));
    g.H = store(fp::divide(widen(g.P) / 2, std::tan(30 * fp::kDegreesToRadians)));
    g.R = store(widen(g.Dp) / 2);
    g.r = store(widen(g.dp) / 2);
    std::int32_t N = 0;

    drawPlateOutline(out.canvas, g.R);

    std::int64_t n = fp::round64(fp::divide(
        widen(g.Dp) - widen(g.dp) - widen(g.ep) - widen(g.ep), widen(g.H)));
    if (static_cast<ext>(n) * widen(g.H) + widen(g.dp) > widen(g.Dp))
        n = n - 1;
    const std::int32_t rowCount = fp::narrow32(n);
    const std::int32_t lastRow = fp::narrow32(fp::trunc64(static_cast<ext>(rowCount) / 2));

    checkWorkload(g, lastRow);

    std::string line;
    // The upper hole of a position lies at 250 - y on the canvas, its mirrored twin at 250 + y.
    const auto place = [&](double x, double y, ext ySign, std::int32_t rowIndex) {
        const ext canvasY = kCentre + ySign * widen(y);
        drawHoleDisc(out.canvas, input.holeColour, kCentre - widen(x) - widen(g.r),
                     canvasY - widen(g.r), kCentre - widen(x) + widen(g.r),
                     canvasY + widen(g.r));
        // Croix2 takes its centre as doubles.
        drawCroix2(out.canvas, store(kCentre - widen(x)), store(canvasY));
        N = N + 1;
        line.clear();
        appendInteger(line, N);
        line += "     ";
        appendInteger(line, fp::round64(widen(x)));
        line += "      ";
        appendInteger(line, fp::round64(widen(y)));
        out.coordinates.appendLine(line);
        if (out.holes)
            out.holes->hole({N, rowIndex, static_cast<double>(-widen(x) / 2),
                             static_cast<double>(-ySign * widen(y) / 2)});
    };

    for (std::int32_t i = 0; i <= lastRow; ++i) {
        const Row candidates = row(g, i);
        const double y = candidates.y;
        double x = candidates.firstX;
        for (std::int64_t k = 0; k < candidates.positions; ++k) {
            const bool fits =
                widen(g.R) > std::sqrt(widen(x) * widen(x) + widen(y) * widen(y)) + widen(g.r);
            if (fits) {
                place(x, y, -1, i);
                if (i != 0)
                    place(x, y, +1, i);
            }
            x = store(widen(x) - widen(g.P));
        }
    }

    line.assign("Total= ");
    appendInteger(line, N);
    out.rings.appendLine(line);
    out.count.setCaption(countCaption(N));
}

} // namespace cercles
