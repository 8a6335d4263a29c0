// The report's costs for a table of N coordinate lines: laying the pages out, each export,
// and the saved format both ways.
//
//   build/bench/report_bench --benchmark_counters_tabular=true

#include "report/fontmeasure.h"
#include "report/reportexports.h"
#include "report/reportfile.h"
#include "report/reportlayout.h"
#include "report/reportprinting.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace cercles;
using namespace cercles::report;

ReportContent content(std::int64_t lines)
{
    ReportContent c;
    c.labels = {"Diam.ext.=200", "Diam.trous=12", "Espace=1"};
    for (int i = 0; i < 8; ++i)
        c.rings.appendLine("Cercle " + std::to_string(i) + "   26,00   6   60,00°");
    c.coordinates.appendLine("C     N        X            Y");
    for (std::int64_t i = 0; i < lines; ++i)
        c.coordinates.appendLine("12     " + std::to_string(i) + "     -123,45      67,89");
    return c;
}

void counters(benchmark::State& state, std::size_t bytes)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void LayOut(benchmark::State& state)
{
    const ReportContent c = content(state.range(0));
    const FontMeasure measure;
    std::size_t pages = 0;
    for (auto _ : state)
        pages = layOutReport(c, measure).pages.size();
    state.counters["pages"] = static_cast<double>(pages);
    counters(state, 0);
}
BENCHMARK(LayOut)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

template <std::string (*Export)(const ReportContent&, const ReportLayout&)>
void ExportText(benchmark::State& state)
{
    const ReportContent c = content(state.range(0));
    const ReportLayout layout = layOutReport(c, FontMeasure());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = Export(c, layout);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    counters(state, bytes);
}
BENCHMARK(ExportText<reportText>)->Name("Text")->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportText<reportCsv>)->Name("Csv")->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportText<reportHtml>)->Name("Html")->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void SavedFormatRoundTrip(benchmark::State& state)
{
    const ReportContent c = content(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = reportFileBytes(c);
        bytes = file.size();
        benchmark::DoNotOptimize(parseReportFile(file, "b.rapport").coordinates.size());
    }
    counters(state, bytes);
}
BENCHMARK(SavedFormatRoundTrip)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void Pdf(benchmark::State& state)
{
    const ReportContent c = content(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = reportPdfBytes(c).size();
    counters(state, bytes);
}
BENCHMARK(Pdf)->Arg(173)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
