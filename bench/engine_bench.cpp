// The engine's overhead: a whole run (parsing, primitives, table storage, canvas calls),
// shared among threads as the program runs it and on one thread, against a bare loop doing
// only the arithmetic and the line formatting for the same holes.
//
//   build/bench/engine_bench --benchmark_counters_tabular=true

#include "engine/extended.h"
#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/numbertext.h"
#include "engine/primitives.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace cercles;
using fp::ext;
using fp::store;
using fp::widen;

// The rounding happens before a call reaches the canvas; this one draws nothing.
class DiscardingCanvas final : public Canvas {
public:
    // Handing the arguments to DoNotOptimize makes the compiler work them out even where it can
    // see that nothing is drawn.
    void repaint() override {}
    void setBrushColour(Colour colour) override { benchmark::DoNotOptimize(colour); }
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override
    {
        benchmark::DoNotOptimize(l + t + r + b);
    }
    void moveTo(std::int32_t x, std::int32_t y) override { benchmark::DoNotOptimize(x + y); }
    void lineTo(std::int32_t x, std::int32_t y) override { benchmark::DoNotOptimize(x + y); }
};

// Every iteration runs the same inputs into the same stores, so the counters taken after the loop
// hold for any one of them.
void wholeRun(benchmark::State& state, Arrangement arrangement, const char* D, const char* d,
              const char* e, const Parallelism& parallelism = {})
{
    DiscardingCanvas canvas;
    LineStore rings;
    LineStore coordinates;
    LayoutOutcome outcome;
    for (auto _ : state)
        runLayout(arrangement, {D, d, e, ","}, {canvas, rings, coordinates}, outcome,
                  parallelism);
    // The first line is the header, so `lines - 1` is the number of holes listed. A concentric run
    // doesn't list its centre hole: 786,718 lines give 786,717, the same count as the bare loop,
    // which has no centre either.
    const double lines = static_cast<double>(coordinates.size());
    state.counters["holes"] = lines - 1;
    state.counters["bytes_per_line"] = static_cast<double>(coordinates.memoryBytes()) / lines;
    // Joined with an empty separator, the lines are pure text; the gap between this counter and
    // bytes_per_line is what the storage itself costs.
    state.counters["text_bytes_per_line"] =
        static_cast<double>(coordinates.joined("").size()) / lines;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines - 1));
}

// Concentric capacity: 500 rings, 786,718 holes.
void BM_ConcentricRun(benchmark::State& state)
{
    wholeRun(state, Arrangement::Concentric, "2006", "2", "0");
}

// The same layout kept to one thread: set against BM_ConcentricRun it shows what sharing the work
// gains, and against the bare loop the engine's own overhead.
void BM_ConcentricRunSerial(benchmark::State& state)
{
    wholeRun(state, Arrangement::Concentric, "2006", "2", "0", Parallelism::serial());
}

// The default layout, 173 holes: below the size at which threads pay.
void BM_DefaultRun(benchmark::State& state)
{
    wholeRun(state, Arrangement::Concentric, "200", "12", "1");
}

void BM_DefaultRunSerial(benchmark::State& state)
{
    wholeRun(state, Arrangement::Concentric, "200", "12", "1", Parallelism::serial());
}

// Sums are worked in the wider type and brought back to double by `store`. Moving a `store`
// changes where rounding happens and can alter the last digits, so this loop would no longer stand
// for the same arithmetic.
void BM_ConcentricBareLoop(benchmark::State& state)
{
    const double d = 2, e = 0;
    std::string line;
    std::int64_t holes = 0;
    for (auto _ : state) {
        // Reset for each iteration, so that the counter gives one run's holes and not the sum over
        // all runs.
        holes = 0;
        double s = d;
        for (int i = 1; i <= 500; ++i) {
            // `s` is twice the ring's radius. The first ring adds d twice to get 4, and each later
            // one adds 2d: 4, 8, 12 and so on.
            s = i == 1 ? store(2 * widen(e) + widen(s) + widen(d))
                       : store((2 * widen(e) + widen(s)) + 2 * widen(d));
            const double c = store(fp::kPi * widen(s));
            // Taking off one half before rounding to nearest rounds down. Ring 1 has 12.566 / 2 =
            // 6.283, less 0.5 is 5.783, which gives 6 holes; ring 2 has 12.566, then 12.066, which
            // gives 12.
            const auto n = static_cast<std::int32_t>(fp::round64(widen(c) / (widen(d) + widen(e)) - 0.5L));
            const double a = store(360 / widen(n));
            // Starts one step back because the loop adds the step before using the angle: ring 1
            // goes from -60 to 0, 60 and on to 300.
            double theta = store(0 - widen(a));
            for (std::int32_t k = 1; k <= n; ++k) {
                theta = store(widen(theta) + widen(a));
                const ext radians = widen(theta) * fp::kDegreesToRadians;
                const double x = store(std::cos(radians) * widen(s));
                const double y = store(std::sin(radians) * widen(s));
                // The box of a circle on a canvas centred at 250. With all lengths doubled, d
                // serves as the hole's radius: x = 4, y = 0 gives 252, 248, 256, 252.
                benchmark::DoNotOptimize(pixel(store(widen(x) - widen(d) + 250)) +
                                         pixel(store(widen(y) - widen(d) + 250)) +
                                         pixel(store(widen(x) + widen(d) + 250)) +
                                         pixel(store(widen(y) + widen(d) + 250)));
                // The ends and axes of a cross reaching five pixels each way from the hole's
                // centre.
                benchmark::DoNotOptimize(pixel(widen(x) + 245) + pixel(widen(x) + 255) +
                                         pixel(widen(y) + 250) + pixel(widen(x) + 250) +
                                         pixel(widen(y) + 245) + pixel(widen(y) + 255));
                // Clearing keeps the string's memory, so lines after the longest so far need no
                // allocation.
                line.clear();
                appendInteger(line, i);
                line += "     ";
                appendInteger(line, k);
                line += "     ";
                // Halving undoes the doubled scale: the first hole's x of 4 is written as
                // 2,0000000000.
                appendFixed(line, widen(x) / 2, 10, ",");
                line += "      ";
                appendFixed(line, widen(y) / 2, 10, ",");
                benchmark::DoNotOptimize(line.data());
                ++holes;
            }
        }
    }
    state.counters["holes"] = static_cast<double>(holes);
    state.SetItemsProcessed(state.iterations() * holes);
}

// Honeycomb of about a million holes: 1050 pitches across.
void BM_HoneycombRun(benchmark::State& state)
{
    wholeRun(state, Arrangement::Honeycomb, "1050", "1", "0");
}

void BM_HoneycombRunSerial(benchmark::State& state)
{
    wholeRun(state, Arrangement::Honeycomb, "1050", "1", "0", Parallelism::serial());
}

void BM_HoneycombBareLoop(benchmark::State& state)
{
    // Twice the sizes given to BM_HoneycombRun, 1050 and 1, so that radii and half pitches are
    // whole numbers here.
    const double Dp = 2100, dp = 2, ep = 0;
    const double P = dp + ep;
    // The distance between rows, the height of an equilateral triangle whose side is the pitch: P
    // = 2 gives 1.732.
    const double H = store(widen(P) / 2 / std::tan(30 * fp::kDegreesToRadians));
    const double R = Dp / 2, r = dp / 2;
    std::string line;
    std::int64_t holes = 0;
    for (auto _ : state) {
        holes = 0;
        // Rounding to nearest may count one row spacing too many, so the next test steps back if
        // the rows would not fit. Here 2098 / 1.732 is 1211.28, giving 1211, which fits.
        std::int64_t n = fp::round64((widen(Dp) - widen(dp) - 2 * widen(ep)) / widen(H));
        if (static_cast<ext>(n) * widen(H) + widen(dp) > widen(Dp))
            --n;
        const std::int64_t g = n / 2;
        // Walks from the middle row to one edge; the `twin` loop supplies the mirrored rows.
        for (std::int64_t i = 0; i <= g; ++i) {
            const double y = store(static_cast<ext>(i) * widen(H));
            // `m` is the height from the row to the rim, so q = 2Rm - m² is the square of half the
            // chord there. In the middle row m = R and the chord is the full 2100.
            const double m = store(widen(R) - static_cast<ext>(i) * widen(H));
            const double q = store(2 * widen(R) * widen(m) - widen(m) * widen(m));
            const double C = q > 0 ? store(2 * std::sqrt(widen(q))) : 200.0;
            const bool even = i % 2 == 0;
            // Even rows have a hole on the axis, odd ones are shifted by half a pitch. Row 0 gives
            // 524, so x runs from 1048 to -1048 in 1049 positions; row 1 gives 523, so x runs from
            // 1047 to -1047 in 1048.
            const std::int64_t lo =
                fp::trunc64((widen(C) / 2 - (even ? widen(r) : widen(dp)) - widen(ep)) / widen(P));
            double x = even ? store(static_cast<ext>(lo) * widen(P))
                            : store(static_cast<ext>(lo) * widen(P) + widen(dp) / 2 + widen(ep) / 2);
            const std::int64_t positions = 2 * lo + (even ? 1 : 2);
            for (std::int64_t k = 0; k < positions; ++k) {
                // The chord is taken at the row's centre line, so a hole near its end could still
                // cross the rim. The strict comparison also drops one that exactly touches it.
                if (widen(R) > std::sqrt(widen(x) * widen(x) + widen(y) * widen(y)) + widen(r)) {
                    // The middle row is its own mirror and is taken once; any other row gives a
                    // hole above and one below.
                    for (int twin = 0; twin < (i == 0 ? 1 : 2); ++twin) {
                        const ext cy = twin == 0 ? 250 - widen(y) : 250 + widen(y);
                        benchmark::DoNotOptimize(pixel(250 - widen(x) - widen(r)) +
                                                 pixel(cy - widen(r)) +
                                                 pixel(250 - widen(x) + widen(r)) +
                                                 pixel(cy + widen(r)));
                        const ext cx = store(250 - widen(x));
                        benchmark::DoNotOptimize(pixel(cx - 5) + pixel(cx + 5) + pixel(cx) +
                                                 pixel(cy) + pixel(cy - 5) + pixel(cy + 5));
                        ++holes;
                        line.clear();
                        appendInteger(line, holes);
                        line += "     ";
                        // Unlike the concentric loop, this one writes x and y at the doubled
                        // scale, rounded to whole numbers.
                        appendInteger(line, fp::round64(widen(x)));
                        line += "      ";
                        appendInteger(line, fp::round64(widen(y)));
                        benchmark::DoNotOptimize(line.data());
                    }
                }
                // Outside the test, so that a rejected position still moves on to the next.
                x = store(widen(x) - widen(P));
            }
        }
    }
    state.counters["holes"] = static_cast<double>(holes);
    state.SetItemsProcessed(state.iterations() * holes);
}

// Real time: the threads' work is not the calling thread's CPU time.
BENCHMARK(BM_DefaultRun)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DefaultRunSerial)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConcentricRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConcentricRunSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
// The bare loops stay on the calling thread, so the default CPU time measures all their work.
BENCHMARK(BM_ConcentricBareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoneycombRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HoneycombRunSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HoneycombBareLoop)->Unit(benchmark::kMillisecond);

} // namespace
