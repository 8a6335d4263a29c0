// A run record under failing allocations: whatever append fails, the record replays exactly
// the appends that returned, in order, and nothing past them.

#include "failingallocation.h"

#include "engine/linestore.h"
#include "engine/recordingcanvas.h"
#include "engine/runoutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace cercles {
namespace {

// What a replay made, in comparable form.
struct Replayed {
    RecordingCanvas canvas;
    LineStore rings;
    LineStore coordinates;
    LayoutOutcome outcome;
};

std::vector<std::string> linesOf(const LineStore& store)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.size(); ++i)
        lines.emplace_back(store.line(i));
    return lines;
}

struct AppendKind {
    const char* name;
    // Makes the `i`-th append of this kind on the record.
    std::function<void(RunRecord&, int i)> append;
    // Makes the same append directly on the expected outcome.
    std::function<void(Replayed&, int i)> expect;
};

std::string lineText(int i)
{
    return "ligne numéro " + std::to_string(i) + " du tableau, assez longue pour le tas";
}

const AppendKind kKinds[] = {
    {"call", [](RunRecord& r, int i) { r.canvas().ellipse(i, i + 1, i + 2, i + 3); },
     [](Replayed& e, int i) { e.canvas.ellipse(i, i + 1, i + 2, i + 3); }},
    {"ringLine", [](RunRecord& r, int i) { r.rings().appendLine(lineText(i)); },
     [](Replayed& e, int i) { e.rings.appendLine(lineText(i)); }},
    {"coordinateLine", [](RunRecord& r, int i) { r.coordinates().appendLine(lineText(i)); },
     [](Replayed& e, int i) { e.coordinates.appendLine(lineText(i)); }},
    {"hole", [](RunRecord& r, int i) { r.hole({i, 1, i * 0.5, -i * 0.5}); },
     [](Replayed& e, int i) { e.outcome.holes.push_back({i, 1, i * 0.5, -i * 0.5}); }},
};

void PrintTo(const AppendKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class RunRecordAllocation : public ::testing::TestWithParam<AppendKind> {};

TEST_P(RunRecordAllocation, AFailedAppendLeavesNothingBehind)
{
    const AppendKind& kind = GetParam();
    // Every size up to a few growths of each container, and each allocation of the append
    // that fails in turn: the data's, the line end's, the entry's.
    for (int appends = 1; appends <= 40; ++appends) {
        for (int failing = 0; failing < 3; ++failing) {
            RunRecord record(true);
            Replayed expected;
            int succeeded = 0;
            for (int i = 0; i < appends; ++i) {
                const bool last = i + 1 == appends;
                if (last)
                    testing::failAllocationAfter(failing);
                try {
                    kind.append(record, i);
                    testing::disarmAllocationFailure();
                    kind.expect(expected, i);
                    ++succeeded;
                } catch (const std::bad_alloc&) {
                    testing::disarmAllocationFailure();
                }
            }
            // One more append after the failure goes where it should.
            kind.append(record, 1000);
            kind.expect(expected, 1000);

            Replayed replayed;
            DirectOutput out({replayed.canvas, replayed.rings, replayed.coordinates},
                             replayed.outcome, true);
            record.replay(out);
            SCOPED_TRACE(std::string(kind.name) + " appends=" + std::to_string(appends) +
                         " failing=" + std::to_string(failing) +
                         " succeeded=" + std::to_string(succeeded));
            EXPECT_EQ(replayed.canvas.calls, expected.canvas.calls);
            EXPECT_EQ(linesOf(replayed.rings), linesOf(expected.rings));
            EXPECT_EQ(linesOf(replayed.coordinates), linesOf(expected.coordinates));
            EXPECT_EQ(replayed.outcome.holes, expected.outcome.holes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAppend, RunRecordAllocation, ::testing::ValuesIn(kKinds),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace cercles
