/*
 * Brings the sinks and the outcome to a clean start, then reads the three lengths. The sinks are
 * dealt with first, so an exception while parsing still leaves the tables headed and free of old
 * lines.
 */
#include "runstart.h"

#include "decimalparser.h"

namespace cercles {

std::array<double, 3> startRun(const LayoutInput& input, const LayoutTargets& targets,
                               LayoutOutcome& outcome,
                               std::initializer_list<std::string_view> ringHeader,
                               std::string_view coordinateHeader,
                               const std::function<double(long double)>& store)
{
    // Holes are appended to the outcome as they are placed, so those of an earlier run would
    // otherwise stay in front.
    outcome = LayoutOutcome{};
    targets.canvas.repaint();
    targets.rings.clear();
    targets.coordinates.clear();
    for (const std::string_view line : ringHeader)
        targets.rings.appendLine(line);
    targets.coordinates.appendLine(coordinateHeader);

    const std::string_view sep = input.decimalSeparator;
    std::array<double, 3> lengths{};
    lengths[0] = store(parseDecimal(input.outerDiameter, sep));
    lengths[1] = store(parseDecimal(input.holeDiameter, sep));
    lengths[2] = store(parseDecimal(input.gap, sep));
    return lengths;
}

} // namespace cercles
