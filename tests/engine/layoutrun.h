/*
 * Runs a layout against recording sinks and returns everything a test may want to compare in one
 * value. A RunRequest goes to record, which builds the layout input from it, always asks for the
 * holes, runs the layout and turns a thrown Error into text. The concentric and honeycomb
 * shorthands only fill in a request.
 */
#pragma once

// A layout run captured whole: what it drew and wrote, its outcome, and the error that ended
// it.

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
    LayoutOutcome outcome;
    // The count label's text, when the run completed.
    std::optional<std::string> caption;
    std::optional<LayoutParameters> parameters;
    std::vector<PlacedHole> holes;
    std::optional<std::string> error;

    std::vector<std::string> ringLines() const { return rings.lines(); }
    std::vector<std::string> coordinateLines() const { return coordinates.lines(); }
};

// The shorthands below fill this by position, so the order of the first five fields must not
// change; the hole colour and parallelism keep their defaults there.
struct RunRequest {
    Arrangement arrangement = Arrangement::Concentric;
    std::string outerDiameter;
    std::string holeDiameter;
    std::string gap;
    std::string separator = ",";
    Colour holeColour = kRed;
    Parallelism parallelism{};
};

inline RecordedRun record(const RunRequest& request)
{
    RecordedRun run;
    LayoutInput input{request.outerDiameter, request.holeDiameter, request.gap,
                      request.separator, request.holeColour};
    input.collectHoles = true;
    // The run lives outside the try, so what was drawn and written before an Error is still
    // returned. Exceptions of other types pass through to the test.
    try {
        runLayout(request.arrangement, input, {run.canvas, run.rings, run.coordinates},
                  run.outcome, request.parallelism);
    } catch (const Error& error) {
        run.error = error.what();
    }
    // A failed run leaves no count, hence no caption.
    if (run.outcome.count)
        run.caption = countCaption(*run.outcome.count);
    run.parameters = run.outcome.parameters;
    run.holes = run.outcome.holes;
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
