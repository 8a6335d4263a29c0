#include "arrangementstarts.h"

#include "engine/discardingcanvas.h"
#include "engine/discardingtable.h"
#include "engine/layout.h"

#include <exception>

namespace cercles {

namespace {

std::optional<std::vector<packing::Centre>> holesOf(Arrangement arrangement,
                                                    const SearchTexts& texts)
{
    // The runs are wanted for their holes only.
    DiscardingCanvas canvas;
    DiscardingTable rings;
    DiscardingTable coordinates;
    LayoutOutcome outcome;
    LayoutInput input{texts.outerDiameter, texts.holeDiameter, texts.gap,
                      texts.decimalSeparator};
    input.collectHoles = true;
    try {
        runLayout(arrangement, input, {canvas, rings, coordinates}, outcome);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<packing::Centre> centres;
    centres.reserve(outcome.holes.size());
    for (const PlacedHole& hole : outcome.holes)
        centres.push_back({hole.x, hole.y});
    return centres;
}

} // namespace

ArrangementStarts arrangementStarts(const SearchTexts& texts, const std::atomic<bool>* stop)
{
    const auto stopped = [&] { return stop && stop->load(); };
    ArrangementStarts starts;
    if (!stopped())
        starts.concentric = holesOf(Arrangement::Concentric, texts);
    if (!stopped())
        starts.honeycomb = holesOf(Arrangement::Honeycomb, texts);
    return starts;
}

} // namespace cercles
