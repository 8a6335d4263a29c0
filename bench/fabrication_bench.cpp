#include "fabrication/dxfwriter.h"
#include "fabrication/fabrication.h"
#include "fabrication/holecsv.h"
#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/recordingcanvas.h"
#include "fabrication/svgwriter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace cercles;

struct NoCanvas final : Canvas {
    void repaint() override {}
    void setBrushColour(Colour) override {}
    void ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void moveTo(std::int32_t, std::int32_t) override {}
    void lineTo(std::int32_t, std::int32_t) override {}
};

// The spinners' extremes: 61 rings, 11852 holes.
FabricationModel largestSpinnerModel()
{
    NoCanvas canvas;
    LineStore rings;
    LineStore coordinates;
    LayoutOutcome outcome;
    LayoutInput input{"250", "2", "0", ","};
    input.collectHoles = true;
    runLayout(Arrangement::Concentric, input, {canvas, rings, coordinates}, outcome);
    return fabricationModelOf(Arrangement::Concentric, std::move(outcome));
}

template <std::string (*Write)(const FabricationModel&, LengthUnit)>
void exportBytes(benchmark::State& state)
{
    const FabricationModel model = largestSpinnerModel();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = Write(model, LengthUnit::Millimetre);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["holes"] = static_cast<double>(model.holes.size());
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_CollectLargestSpinnerLayout(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(largestSpinnerModel().holes.data());
}

BENCHMARK(BM_CollectLargestSpinnerLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(exportBytes<dxfBytes>)->Name("BM_DxfLargestSpinnerLayout")->Unit(benchmark::kMillisecond);
BENCHMARK(exportBytes<svgBytes>)->Name("BM_SvgLargestSpinnerLayout")->Unit(benchmark::kMillisecond);
BENCHMARK(exportBytes<holeCsvBytes>)->Name("BM_CsvLargestSpinnerLayout")->Unit(benchmark::kMillisecond);

} // namespace
