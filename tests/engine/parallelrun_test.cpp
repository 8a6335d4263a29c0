// A run shared among threads makes exactly what the serial run makes: the same canvas calls,
// table lines, holes and outcome, and the same error after the same output.
#include "engine/error.h"
#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/messages.h"
#include "engine/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a sink raises when it cannot take a line, as a file's sink would.
constexpr std::string_view kSinkFailure = "Erreur d'écriture dans le flux";

using namespace cercles;

// A table whose writes fail from its `failAt`-th line on, as a full disc would. Like a
// widget, it may only be called from the thread that made it.
class FailingTable final : public TextTable {
public:
    explicit FailingTable(std::size_t failAt) : failAt_(failAt) {}
    void clear() override { lines.clear(); }
    void appendLine(std::string_view line) override
    {
        if (std::this_thread::get_id() != owner_)
            throw std::logic_error("a table written from a worker thread");
        if (lines.size() + 1 >= failAt_)
            throw Error(std::string(kSinkFailure));
        lines.appendLine(line);
    }
    LineStore lines;

private:
    std::size_t failAt_;
    std::thread::id owner_ = std::this_thread::get_id();
};

struct Case {
    const char* name;
    Arrangement arrangement;
    const char *D, *d, *e;
    std::string error; // empty: the run completes
    // The ring table (0) or the coordinate table (1) fails at this line; 0: neither.
    int failingTable = 0;
    std::size_t failAt = 0;
};

struct Made {
    RecordingCanvas canvas;
    LineStore rings;
    LineStore coordinates;
    LayoutOutcome outcome;
    std::optional<std::string> error;
};

void make(const Case& c, const Parallelism& parallelism, Made& made)
{
    constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
    FailingTable rings(c.failingTable == 1 ? c.failAt : kNever);
    FailingTable coordinates(c.failingTable == 2 ? c.failAt : kNever);
    LayoutInput input{c.D, c.d, c.e, ","};
    input.collectHoles = true;
    try {
        runLayout(c.arrangement, input, {made.canvas, rings, coordinates}, made.outcome,
                  parallelism);
    } catch (const Error& error) {
        made.error = error.what();
    }
    made.rings = std::move(rings.lines);
    made.coordinates = std::move(coordinates.lines);
}

void expectSame(const Made& serial, const Made& parallel)
{
    EXPECT_EQ(parallel.error, serial.error);
    ASSERT_EQ(parallel.canvas.calls.size(), serial.canvas.calls.size());
    EXPECT_TRUE(parallel.canvas.calls == serial.canvas.calls);
    EXPECT_EQ(parallel.rings.joined(), serial.rings.joined());
    EXPECT_EQ(parallel.coordinates.joined(), serial.coordinates.joined());
    EXPECT_EQ(parallel.outcome.parameters, serial.outcome.parameters);
    EXPECT_EQ(parallel.outcome.count, serial.outcome.count);
    const std::vector<PlacedHole>& a = serial.outcome.holes;
    const std::vector<PlacedHole>& b = parallel.outcome.holes;
    ASSERT_EQ(b.size(), a.size());
    // Bit for bit: a -0.0 for a 0.0 would be a different drilling file.
    EXPECT_TRUE(a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PlacedHole)) == 0);
}

class ParallelRun : public ::testing::TestWithParam<Case> {};

TEST_P(ParallelRun, MakesWhatTheSerialRunMakes)
{
    const Case& c = GetParam();
    Made serial;
    make(c, Parallelism::serial(), serial);
    if (c.error.empty()) {
        EXPECT_FALSE(serial.error) << *serial.error;
        EXPECT_TRUE(serial.outcome.count);
    } else {
        ASSERT_TRUE(serial.error);
        EXPECT_EQ(serial.error->rfind(c.error, 0), 0u) << *serial.error;
        EXPECT_FALSE(serial.outcome.count);
    }

    // One ring or row a chunk, odd-sized chunks, and the chunks the program uses.
    for (const Parallelism& parallelism :
         {Parallelism::always(1), Parallelism::always(97), Parallelism::always(5000)}) {
        SCOPED_TRACE(parallelism.chunk);
        Made parallel;
        make(c, parallelism, parallel);
        expectSame(serial, parallel);
    }
}

const std::string kWrite(kSinkFailure);

INSTANTIATE_TEST_SUITE_P(Cases, ParallelRun, ::testing::Values(
    Case{"ConcentricDefault", Arrangement::Concentric, "200", "12", "1", ""},
    Case{"ConcentricFineGap", Arrangement::Concentric, "205", "12", "0,5", ""},
    Case{"ConcentricHalves", Arrangement::Concentric, "1", "0,0625", "0,0625", ""},
    Case{"ConcentricCapacity", Arrangement::Concentric, "2006", "2", "0", ""},
    Case{"ConcentricParseError", Arrangement::Concentric, "200", "abc", "1",
         "'abc' n'est pas"},
    Case{"ConcentricPlateBeyondTheCanvas", Arrangement::Concentric, "1E19", "12", "1",
         std::string(messages::kInvalidOperation)},
    Case{"ConcentricRingBound", Arrangement::Concentric, "2007", "2", "0",
         std::string(messages::kTooManyRings)},
    Case{"ConcentricPitchNotPositive", Arrangement::Concentric, "200", "12", "-13",
         std::string(messages::kPitchNotPositive)},
    Case{"ConcentricFailsInRingLines", Arrangement::Concentric, "800", "2", "0", kWrite, 1,
         150},
    Case{"ConcentricFailsMidRing", Arrangement::Concentric, "800", "2", "0", kWrite, 2,
         60'001},
    Case{"HoneycombDefault", Arrangement::Honeycomb, "200", "12", "1", ""},
    Case{"HoneycombLarge", Arrangement::Honeycomb, "600", "1", "0,25", ""},
    Case{"HoneycombParseError", Arrangement::Honeycomb, "200", "12", "1,5,", "'1,5,' n'est pas"},
    Case{"HoneycombDivisionByZero", Arrangement::Honeycomb, "200", "0", "0",
         std::string(messages::kDivisionByZero)},
    Case{"HoneycombPositionBound", Arrangement::Honeycomb, "5000", "1", "0",
         std::string(messages::kTooManyPositions)},
    Case{"HoneycombFailsMidRow", Arrangement::Honeycomb, "600", "1", "0,25", kWrite, 2,
         123'457},
    Case{"HoneycombFailsAtTheTotal", Arrangement::Honeycomb, "600", "1", "0,25", kWrite, 1, 1}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
