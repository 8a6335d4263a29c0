// A whole layout run on three arbitrary texts, in either arrangement: it never crashes,
// hangs or leaks, and a run that completes is consistent with itself.

#include "engine/error.h"
#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/numbertext.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cercles;

class CountingCanvas final : public Canvas {
public:
    void repaint() override { ++repaints; }
    void setBrushColour(Colour) override {}
    void ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++ellipses; }
    void moveTo(std::int32_t, std::int32_t) override {}
    void lineTo(std::int32_t, std::int32_t) override {}
    std::size_t repaints = 0;
    std::size_t ellipses = 0;
};

struct Caption final : CountLabel {
    void setCaption(const std::string& text) override { caption = text; }
    std::string caption;
};

struct Parameters final : ParameterStore {
    void store(const LayoutParameters&) override { stored = true; }
    bool stored = false;
};

struct Holes final : HoleObserver {
    void plate(const LayoutParameters&) override {}
    void hole(const PlacedHole&) override { ++count; }
    std::size_t count = 0;
};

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

    CountingCanvas canvas;
    LineStore rings;
    LineStore coordinates;
    Caption count;
    Parameters parameters;
    Holes holes;
    bool failed = false;
    try {
        runLayout(arrangement, {texts[0], texts[1], texts[2], separator},
                  {canvas, rings, coordinates, count, parameters, &holes});
    } catch (const Error&) {
        failed = true;
    }

    check(canvas.repaints == 1);
    check(!coordinates.empty()); // the header is written before anything can fail
    if (failed)
        return 0;
    check(parameters.stored);
    const std::size_t listed = coordinates.size() - 1;
    const std::size_t total = arrangement == Arrangement::Concentric ? listed + 1 : listed;
    check(count.caption == countCaption(static_cast<std::int64_t>(total)));
    check(rings.line(rings.size() - 1) == "Total= " + integerText(static_cast<std::int64_t>(total)));
    check(holes.count == total);
    // The plate, one disc a hole, and the concentric centre hole.
    check(canvas.ellipses == 1 + total);
    return 0;
}
