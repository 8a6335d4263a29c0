/*
 * Assembles what a report prints: makeReportContent builds the captions with lengthCaptions and
 * fills the two tables line by line with copyLines.
 */
#include "reportcontent.h"

#include "engine/numbertext.h"

namespace cercles::report {

std::array<std::string, 3> lengthCaptions(const LayoutParameters& parameters,
                                          std::string_view decimalSeparator)
{
    // The order is fixed as outer diameter, hole diameter, gap, since the exports print the
    // captions by position.
    return {"Diam.ext.=" + generalText(parameters.outerDiameter, decimalSeparator),
            "Diam.trous=" + generalText(parameters.holeDiameter, decimalSeparator),
            "Espace=" + generalText(parameters.gap, decimalSeparator)};
}

void copyLines(LineStore& target, const LineStore& source)
{
    // Clearing the target would also empty the source when both are the same store.
    if (&target == &source)
        return;
    target.clear();
    for (std::size_t i = 0; i < source.size(); ++i)
        target.appendLine(source.line(i));
}

ReportContent makeReportContent(const LayoutParameters& parameters,
                                std::string_view decimalSeparator, const LineStore& rings,
                                const LineStore& coordinates)
{
    ReportContent content;
    content.labels = lengthCaptions(parameters, decimalSeparator);
    copyLines(content.rings, rings);
    copyLines(content.coordinates, coordinates);
    return content;
}

} // namespace cercles::report
