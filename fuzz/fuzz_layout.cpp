// A whole layout run on three arbitrary texts, in either arrangement: it never crashes,
// hangs or leaks, a run that completes is consistent with itself, and the run shared among
// threads makes exactly what the serial run makes. The canvas refuses more than a budget of
// discs, as a failing sink would, so that a unit stays quick and the two runs must also stop
// at the same disc.

#include "engine/error.h"
#include "engine/layout.h"
#include "engine/numbertext.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cercles;

// Folds everything it is given, in order, into one 64-bit FNV-1a digest.
class Digest {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i)
            value_ = (value_ ^ bytes[i]) * 0x100000001b3ULL;
    }
    void add(std::int32_t number) { add(&number, sizeof number); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

constexpr std::size_t kDiscBudget = 20'000;

class DigestCanvas final : public Canvas {
public:
    void repaint() override { call(0, 0, 0, 0, 0); ++repaints; }
    void setBrushColour(Colour c) override { call(1, static_cast<std::int32_t>(c), 0, 0, 0); }
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override
    {
        if (ellipses == kDiscBudget)
            throw Error("budget");
        call(2, l, t, r, b);
        ++ellipses;
    }
    void moveTo(std::int32_t x, std::int32_t y) override { call(3, x, y, 0, 0); }
    void lineTo(std::int32_t x, std::int32_t y) override { call(4, x, y, 0, 0); }

    Digest digest;
    std::size_t repaints = 0;
    std::size_t ellipses = 0;

private:
    void call(std::int32_t kind, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
    {
        for (const std::int32_t value : {kind, a, b, c, d})
            digest.add(value);
    }
};

class DigestTable final : public TextTable {
public:
    void clear() override
    {
        digest.add(-1);
        lines = 0;
    }
    void appendLine(std::string_view line) override
    {
        digest.add(line.data(), line.size());
        digest.add(static_cast<std::int32_t>(line.size()));
        ++lines;
        last.assign(line);
    }
    Digest digest;
    std::size_t lines = 0;
    std::string last;
};

struct Made {
    DigestCanvas canvas;
    DigestTable rings;
    DigestTable coordinates;
    LayoutOutcome outcome;
    std::optional<std::string> error;
};

void make(Arrangement arrangement, const LayoutInput& input, const Parallelism& parallelism,
          Made& made)
{
    try {
        runLayout(arrangement, input, {made.canvas, made.rings, made.coordinates}, made.outcome,
                  parallelism);
    } catch (const Error& error) {
        made.error = error.what();
    }
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Arrangement arrangement = data[0] & 1 ? Arrangement::Honeycomb : Arrangement::Concentric;
    const std::string_view separator = data[0] & 2 ? "." : ",";
    // The three texts, separated by line feeds.
    std::vector<std::string> texts(3);
    std::size_t field = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n' && field < 2)
            ++field;
        else
            texts[field] += static_cast<char>(data[i]);
    }
    LayoutInput input{texts[0], texts[1], texts[2], separator};
    input.collectHoles = true;

    Made serial;
    make(arrangement, input, Parallelism::serial(), serial);
    // Small chunks, so that even a small plate is shared among several threads.
    Made parallel;
    make(arrangement, input, Parallelism::always(1 + data[0] / 4), parallel);

    check(parallel.error == serial.error);
    check(parallel.canvas.digest.value() == serial.canvas.digest.value());
    check(parallel.rings.digest.value() == serial.rings.digest.value());
    check(parallel.coordinates.digest.value() == serial.coordinates.digest.value());
    check(parallel.outcome.parameters == serial.outcome.parameters);
    check(parallel.outcome.count == serial.outcome.count);
    check(parallel.outcome.holes.size() == serial.outcome.holes.size());
    check(serial.outcome.holes.empty() ||
          std::memcmp(parallel.outcome.holes.data(), serial.outcome.holes.data(),
                      serial.outcome.holes.size() * sizeof(PlacedHole)) == 0);

    const Made& run = serial;
    check(run.canvas.repaints == 1);
    check(run.coordinates.lines > 0); // the header is written before anything can fail
    if (run.error) {
        check(!run.outcome.count);
        return 0;
    }
    check(run.outcome.parameters.has_value());
    const std::size_t listed = run.coordinates.lines - 1;
    const std::size_t total = arrangement == Arrangement::Concentric ? listed + 1 : listed;
    check(run.outcome.count == static_cast<std::int64_t>(total));
    check(run.rings.last == "Total= " + integerText(static_cast<std::int64_t>(total)));
    check(run.outcome.holes.size() == total);
    // The plate, one disc a hole, and the concentric centre hole.
    check(run.canvas.ellipses == 1 + total);
    return 0;
}
