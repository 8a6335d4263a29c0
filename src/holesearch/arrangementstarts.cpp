/*
 * Runs the concentric and then the honeycomb layout on the search's texts and keeps the hole
 * centres of each as a possible start. Both share one stop flag and one deadline, and a layout
 * that is cut off, fails or is not begun leaves its own start without a value.
 */
#include "arrangementstarts.h"

#include "interruptiblesinks.h"

#include "engine/layout.h"

#include <exception>

namespace cercles {

namespace {

std::optional<std::vector<packing::Centre>> holesOf(Arrangement arrangement,
                                                    const SearchTexts& texts,
                                                    const StartsCutOff& cutOff)
{
    InterruptibleSinks sinks(cutOff.stop, cutOff.deadline);
    LayoutOutcome outcome;
    LayoutInput input{texts.outerDiameter, texts.holeDiameter, texts.gap,
                      texts.decimalSeparator};
    input.collectHoles = true;
    try {
        runLayout(arrangement, input, sinks.targets(), outcome);
    } catch (const InterruptibleSinks::Interrupted&) {
        // Part of an arrangement is no start: the search goes on without it.
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A layout that finishes without holes gives an empty list, which differs from the nullopt of
    // one that did not finish.
    std::vector<packing::Centre> centres;
    centres.reserve(outcome.holes.size());
    for (const PlacedHole& hole : outcome.holes)
        centres.push_back({hole.x, hole.y});
    return centres;
}

} // namespace

ArrangementStarts arrangementStarts(const SearchTexts& texts, const StartsCutOff& cutOff)
{
    // Checked before each layout, so the second is not begun when the first has used up the time.
    const auto over = [&] {
        return (cutOff.stop && cutOff.stop->load()) ||
               (cutOff.deadline && InterruptibleSinks::Clock::now() >= *cutOff.deadline);
    };
    ArrangementStarts starts;
    if (!over())
        starts.concentric = holesOf(Arrangement::Concentric, texts, cutOff);
    if (!over())
        starts.honeycomb = holesOf(Arrangement::Honeycomb, texts, cutOff);
    return starts;
}

} // namespace cercles
