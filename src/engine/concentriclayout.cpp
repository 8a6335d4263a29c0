#include "decimalparser.h"
#include "error.h"
#include "extended.h"
#include "layout.h"
#include "messages.h"
#include "numbertext.h"
#include "primitives.h"

#include <cmath>
#include <string>

namespace cercles {

namespace {

using fp::ext;
using fp::store;
using fp::widen;

constexpr std::string_view kRingHeader = "           C      Diam.   Nbr   Angle";
constexpr std::string_view kCentreHoleLine = "Cercle 0         0       1      0 ";
constexpr std::string_view kCoordinateHeader = "C     N        X            Y";
constexpr ext kCentre = kPlateCentre;

} // namespace

void runConcentric(const LayoutInput& input, const LayoutTargets& out)
{
    const std::string_view sep = input.decimalSeparator;

    out.canvas.repaint();
    out.rings.clear();
    out.coordinates.clear();
    out.rings.appendLine(kRingHeader);
    out.rings.appendLine(kCentreHoleLine);
    out.coordinates.appendLine(kCoordinateHeader);

    const double D = store(parseDecimal(input.outerDiameter, sep));
    const double d = store(parseDecimal(input.holeDiameter, sep));
    const double e = store(parseDecimal(input.gap, sep));
    const LayoutParameters parameters{D, d, e};
    out.parameters.store(parameters);
    if (out.holes)
        out.holes->plate(parameters);

    double s = d;
    std::int32_t i = 1;
    std::int32_t T = 1;
    double L = store(2 * widen(e) + widen(d));

    drawPlateOutline(out.canvas, D);

    std::string line;
    while (widen(D) - 2 * widen(d) > widen(L)) {
        if (i > kMaxRings)
            throw Error(std::string(messages::kTooManyRings));

        s = i == 1 ? store(2 * widen(e) + widen(s) + widen(d))
                   : store((2 * widen(e) + widen(s)) + 2 * widen(d));
        const double c = store(fp::kPi * widen(s));
        const double o = store(widen(s) + widen(d));
        std::int32_t n =
            fp::narrow32(fp::round64(fp::divide(widen(c), widen(d) + widen(e)) - 0.5L));
        if (widen(n) * widen(d) + widen(n) * widen(e) > widen(c))
            n = n - 1;
        const double a = store(fp::divide(360, widen(n)));
        L = store(2 * widen(e) + widen(o));
        T = fp::narrow32(static_cast<std::int64_t>(T) + n);

        double theta = store(0 - widen(a));
        for (std::int32_t k = 1; k <= n; ++k) {
            theta = store(widen(theta) + widen(a));
            const ext radians = widen(theta) * fp::kDegreesToRadians;
            const double x = store(std::cos(radians) * widen(s));
            const double y = store(std::sin(radians) * widen(s));

            drawHoleDisc(out.canvas, input.holeColour, store(widen(x) - widen(d) + kCentre),
                         store(widen(y) - widen(d) + kCentre),
                         store(widen(x) + widen(d) + kCentre),
                         store(widen(y) + widen(d) + kCentre));
            drawCroix1(out.canvas, x, y);

            const ext unitsX = widen(x) / 2;
            const ext unitsY = widen(y) / 2;
            line.clear();
            appendInteger(line, i);
            line += "     ";
            appendInteger(line, k);
            line += "     ";
            appendFixed(line, unitsX, 10, sep);
            line += "      ";
            appendFixed(line, unitsY, 10, sep);
            out.coordinates.appendLine(line);
            if (out.holes)
                out.holes->hole({T - n + k - 1, i, static_cast<double>(unitsX),
                                 static_cast<double>(-unitsY)});
        }

        line.assign("Cercle ");
        appendInteger(line, i);
        line += "   ";
        appendFixed(line, s, 10, sep);
        line += "   ";
        appendInteger(line, n);
        line += "   ";
        appendFixed(line, a, 4, sep);
        line += "\u00B0";
        out.rings.appendLine(line);
        i = i + 1;
    }

    line.assign("Total= ");
    appendInteger(line, T);
    out.rings.appendLine(line);
    out.count.setCaption(countCaption(T));

    drawHoleDisc(out.canvas, input.holeColour, kCentre - widen(d), kCentre - widen(d),
                 kCentre + widen(d), kCentre + widen(d));
    drawCentreMark(out.canvas);
    if (out.holes)
        out.holes->hole({0, 0, 0.0, 0.0});
}

} // namespace cercles
