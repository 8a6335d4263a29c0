/*
 * Times the drilling template in two steps, the plan of its sheets alone and the whole PDF, beside
 * a CSV export of the same holes. The benchmark argument picks the model, 0 for the spinner one
 * and 1 for the metre one. Each model is built on first use, ahead of the timed loop that needs
 * it, and then shared by the benchmarks that follow.
 */
#include "drillingtemplate/drillingtemplate.h"
#include "drillingtemplate/templateplan.h"
#include "engine/layout.h"
#include "fabrication/fabrication.h"
#include "fabrication/holecsv.h"
#include "runmodel.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace cercles;

// The spinners' extremes, 11852 holes on two A4 sheets; and 1 mm holes on a metre, 30 sheets.
FabricationModel model(Arrangement arrangement, const char* D, const char* d, const char* e)
{
    return bench::runModel(arrangement, D, d, e, ".");
}

const FabricationModel& spinnerModel()
{
    // A function-local static is built once and lives to the end of the program, so the references
    // handed out stay valid.
    static const FabricationModel m = model(Arrangement::Concentric, "250", "2", "0");
    return m;
}

const FabricationModel& metreModel()
{
    static const FabricationModel m = model(Arrangement::Honeycomb, "1000", "1", "0.2");
    return m;
}

// `bytes` is the size of the output of one iteration; BM_TemplatePlan passes 0 because it makes no
// file.
void counters(benchmark::State& state, const FabricationModel& m, std::size_t bytes)
{
    state.counters["holes"] = static_cast<double>(m.holes.size());
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// The baseline: the same holes as the plainest export.
void BM_CsvOfTheSameHoles(benchmark::State& state)
{
    const FabricationModel& m = state.range(0) ? metreModel() : spinnerModel();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = holeCsvBytes(m, LengthUnit::Millimetre);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    counters(state, m, bytes);
}

// Takes the same model, unit, paper and name as BM_TemplatePdf, so the two times can be set side
// by side.
void BM_TemplatePlan(benchmark::State& state)
{
    const FabricationModel& m = state.range(0) ? metreModel() : spinnerModel();
    std::size_t sheets = 0;
    for (auto _ : state) {
        const drilling::TemplatePlan plan =
            drilling::planTemplate(m, LengthUnit::Millimetre, drilling::Paper::A4, "Nid");
        sheets = plan.sheets.sheetCount();
        // Using the plan's data keeps the compiler from dropping work whose result is otherwise
        // barely read.
        benchmark::DoNotOptimize(plan.holesBySheet.data());
    }
    state.counters["sheets"] = static_cast<double>(sheets);
    counters(state, m, 0);
}

void BM_TemplatePdf(benchmark::State& state)
{
    const FabricationModel& m = state.range(0) ? metreModel() : spinnerModel();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string pdf = drilling::drillingTemplatePdf(m, LengthUnit::Millimetre,
                                                              drilling::Paper::A4, "Nid");
        // Read inside the loop, as the string is gone when the iteration ends.
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    counters(state, m, bytes);
}

BENCHMARK(BM_CsvOfTheSameHoles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplatePlan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// One iteration per model keeps the run short, but the time is then a single sample and not a
// mean.
BENCHMARK(BM_TemplatePdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Has to precede the QGuiApplication, which picks its platform on construction; a value
    // already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
