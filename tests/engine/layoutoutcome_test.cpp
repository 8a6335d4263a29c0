// What a run hands back: the lengths as soon as they parse, the count only on completion, the
// holes only when asked, and nothing of an earlier run.
#include "engine/error.h"
#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/messages.h"
#include "engine/recordingcanvas.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace cercles;

struct Case {
    const char* name;
    Arrangement arrangement;
    const char *D, *d, *e;
    bool collectHoles;
    std::optional<LayoutParameters> parameters;
    std::optional<std::int32_t> count;
    std::size_t holes;
    std::string error; // the start of the message; empty when the run completes
};

TEST(LayoutOutcome, HoldsWhatTheRunKnewWhenItEnded)
{
    const Case cases[] = {
        {"concentric", Arrangement::Concentric, "200", "12", "1", true,
         LayoutParameters{200, 12, 1}, 173, 173, ""},
        {"holes not asked", Arrangement::Concentric, "200", "12", "1", false,
         LayoutParameters{200, 12, 1}, 173, 0, ""},
        {"honeycomb", Arrangement::Honeycomb, "200,5", "12", "1", true,
         LayoutParameters{200.5, 12, 1}, 195, 195, ""},
        {"only the centre hole", Arrangement::Concentric, "30", "12", "1", true,
         LayoutParameters{30, 12, 1}, 1, 1, ""},
        {"parse error", Arrangement::Concentric, "200", "12", "x", true, std::nullopt,
         std::nullopt, 0, "'x' n'est pas"},
        {"overflow", Arrangement::Honeycomb, "1e400", "12", "1", true, std::nullopt,
         std::nullopt, 0, std::string(messages::kOverflow)},
        {"pitch not positive", Arrangement::Concentric, "200", "12", "-13", true,
         LayoutParameters{200, 12, -13}, std::nullopt, 0,
         std::string(messages::kPitchNotPositive)},
        // The holes drawn before the 501st ring are handed back; the centre hole, drawn
        // last, is not among them.
        {"ring bound", Arrangement::Concentric, "2007", "2", "0", true,
         LayoutParameters{2007, 2, 0}, std::nullopt, 786'717, std::string(messages::kTooManyRings)},
        {"position bound", Arrangement::Honeycomb, "5000", "1", "0", true,
         LayoutParameters{5000, 1, 0}, std::nullopt, 0, std::string(messages::kTooManyPositions)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        LineStore rings, coordinates;
        // Left by an earlier run: the run must empty it first.
        LayoutOutcome outcome;
        outcome.parameters = LayoutParameters{1, 2, 3};
        outcome.count = 7;
        outcome.holes.resize(3);

        LayoutInput input{c.D, c.d, c.e, ","};
        input.collectHoles = c.collectHoles;
        std::string error;
        try {
            runLayout(c.arrangement, input, {canvas, rings, coordinates}, outcome);
        } catch (const Error& e) {
            error = e.what();
        }
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.empty(), c.error.empty()) << error;
        EXPECT_EQ(outcome.parameters, c.parameters);
        EXPECT_EQ(outcome.count, c.count);
        EXPECT_EQ(outcome.holes.size(), c.holes);
    }
}

} // namespace
