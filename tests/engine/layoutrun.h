#pragma once

// A layout run captured whole: what it drew, wrote and stored, and the error that ended it.

#include "engine/error.h"
#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/numbertext.h"
#include "engine/recordingcanvas.h"

#include <optional>
#include <string>
#include <vector>

namespace cercles::testing {

struct RecordedRun {
    RecordingCanvas canvas;
    LineStore rings;
    LineStore coordinates;
    std::optional<std::string> caption;
    std::optional<LayoutParameters> parameters;
    std::vector<PlacedHole> holes;
    std::optional<std::string> error;

    std::vector<std::string> ringLines() const { return rings.lines(); }
    std::vector<std::string> coordinateLines() const { return coordinates.lines(); }
};

struct RunRequest {
    Arrangement arrangement = Arrangement::Concentric;
    std::string outerDiameter;
    std::string holeDiameter;
    std::string gap;
    std::string separator = ",";
    Colour holeColour = kRed;
};

inline RecordedRun record(const RunRequest& request)
{
    struct Count final : CountLabel {
        std::optional<std::string>& caption;
        explicit Count(std::optional<std::string>& c) : caption(c) {}
        void setCaption(const std::string& text) override { caption = text; }
    };
    struct Parameters final : ParameterStore {
        std::optional<LayoutParameters>& stored;
        explicit Parameters(std::optional<LayoutParameters>& s) : stored(s) {}
        void store(const LayoutParameters& p) override { stored = p; }
    };
    struct Holes final : HoleObserver {
        std::vector<PlacedHole>& holes;
        explicit Holes(std::vector<PlacedHole>& h) : holes(h) {}
        void plate(const LayoutParameters&) override {}
        void hole(const PlacedHole& h) override { holes.push_back(h); }
    };

    RecordedRun run;
    Count count(run.caption);
    Parameters parameters(run.parameters);
    Holes holes(run.holes);
    const LayoutInput input{request.outerDiameter, request.holeDiameter, request.gap,
                            request.separator, request.holeColour};
    try {
        runLayout(request.arrangement, input,
                  {run.canvas, run.rings, run.coordinates, count, parameters, &holes});
    } catch (const Error& error) {
        run.error = error.what();
    }
    return run;
}

inline RecordedRun concentric(std::string D, std::string d, std::string e,
                              std::string separator = ",")
{
    return record({Arrangement::Concentric, std::move(D), std::move(d), std::move(e),
                   std::move(separator)});
}

inline RecordedRun honeycomb(std::string D, std::string d, std::string e,
                             std::string separator = ",")
{
    return record({Arrangement::Honeycomb, std::move(D), std::move(d), std::move(e),
                   std::move(separator)});
}

} // namespace cercles::testing
