/*
 * Times how long it takes to collect a layout's holes and to turn them into DXF, SVG and CSV. One
 * group of benchmarks builds the text in memory from the spinner model. The other puts the
 * honeycomb's DXF on disk in three ways, so that speed can be read against the bytes held in
 * memory at once. The registrations at the end tie each function to its reported name.
 */
#include "engine/layout.h"
#include "engine/recordingcanvas.h"
#include "fabrication/dxfwriter.h"
#include "fabrication/fabrication.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"
#include "fileio/atomicfile.h"
#include "runmodel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using namespace cercles;

// The spinners' extremes: 61 rings, 11852 holes.
FabricationModel largestSpinnerModel()
{
    return bench::runModel(Arrangement::Concentric, "250", "2", "0", ",");
}

// The writer is a template argument, so one body serves every format whose function has this
// signature.
template <std::string (*Write)(const FabricationModel&, LengthUnit)>
void exportBytes(benchmark::State& state)
{
    // Built before the loop, so that only the writing is timed.
    const FabricationModel model = largestSpinnerModel();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = Write(model, LengthUnit::Millimetre);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["holes"] = static_cast<double>(model.holes.size());
    state.counters["file_bytes"] = static_cast<double>(bytes);
    // The library wants the total over the whole run, hence one file's size times the iterations:
    // 10 iterations of 3 MB are reported as 30 MB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// A honeycomb a thousand pitches wide, for the files written to disk.
const FabricationModel& largeHoneycombModel()
{
    // Built on the first call and then shared. The callers ask for it ahead of their timed loops,
    // so the build is not counted in any of them.
    static const FabricationModel model =
        bench::runModel(Arrangement::Honeycomb, "1000", "1", "0", ",");
    return model;
}

std::string scratchFile()
{
    // The process id keeps two runs at the same time off each other's file. Within one run the
    // file benchmarks reuse the path, and each removes the file after its loop.
    return (std::filesystem::temp_directory_path() /
            ("cercles-fabrication-bench-" + std::to_string(::getpid()) + ".dxf"))
        .string();
}

// The floor: the DXF's bytes, made beforehand, written with stdio.
void BM_DxfFilePlainWrite(benchmark::State& state)
{
    const std::string bytes = dxfBytes(largeHoneycombModel(), LengthUnit::Millimetre);
    const std::string path = scratchFile();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::filesystem::remove(path);
    state.counters["held_bytes"] = static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The DXF made whole in memory, then saved.
void BM_DxfFileWholeThenSaved(benchmark::State& state)
{
    const FabricationModel& model = largeHoneycombModel();
    const std::string path = scratchFile();
    std::size_t held = 0;
    for (auto _ : state) {
        const std::string bytes = dxfBytes(model, LengthUnit::Millimetre);
        held = bytes.size();
        writeFileReplacing(path, bytes);
    }
    std::filesystem::remove(path);
    state.counters["held_bytes"] = static_cast<double>(held);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * held));
}

// The DXF streamed into the file as it is made, as cercles-cli writes it.
void BM_DxfFileStreamed(benchmark::State& state)
{
    const FabricationModel& model = largeHoneycombModel();
    const std::string path = scratchFile();
    std::size_t held = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        AtomicFile file(path);
        total = 0;
        writeDxf(model, LengthUnit::Millimetre, [&](std::string_view piece) {
            // The largest single piece over the run, the counterpart of the whole file's size in
            // the other two benchmarks.
            held = std::max(held, piece.size());
            total += piece.size();
            file.write(piece);
        });
        // Inside the loop, so the cost of committing is part of the time.
        file.commit();
    }
    std::filesystem::remove(path);
    state.counters["holes"] = static_cast<double>(model.holes.size());
    state.counters["held_bytes"] = static_cast<double>(held);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}

void BM_CollectLargestSpinnerLayout(benchmark::State& state)
{
    // The model is a temporary, so both building and destroying it are timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(largestSpinnerModel().holes.data());
}

BENCHMARK(BM_CollectLargestSpinnerLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(exportBytes<dxfBytes>)->Name("BM_DxfLargestSpinnerLayout")->Unit(benchmark::kMillisecond);
BENCHMARK(exportBytes<svgBytes>)->Name("BM_SvgLargestSpinnerLayout")->Unit(benchmark::kMillisecond);
BENCHMARK(exportBytes<holeCsvBytes>)->Name("BM_CsvLargestSpinnerLayout")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfFilePlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfFileWholeThenSaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfFileStreamed)->Unit(benchmark::kMillisecond);

} // namespace
