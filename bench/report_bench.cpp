// The report's costs for a table of N coordinate lines: laying the pages out, each export,
// the saved format both ways, and the PDF of the longest report a run makes (2006 / 2 / 0:
// 786,718 holes, 11,750 pages) as the report writes it, against the same pages through Qt's
// PDF engine, drawn with the cached shaping, line by line with drawText, and as the engine's
// bare cost of one ready glyph run a line.
//
//   build/bench/report_bench --benchmark_counters_tabular=true

#include "report/fontmeasure.h"
#include "report/reportexports.h"
#include "report/reportfile.h"
#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportprinting.h"
#include "report/reportrenderer.h"
#include "report/textpdfwriter.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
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
        bytes = reportBytes(c, ReportFormat::Pdf).size();
    counters(state, bytes);
}
BENCHMARK(Pdf)->Arg(173)->Arg(20'000)->Unit(benchmark::kMillisecond);

// The tables of the concentric run 2006 / 2 / 0 in their shape: 500 rings of floor(2 pi k)
// holes around the centre hole, 786,717 coordinate lines "ring     hole     X      Y".
ReportContent capacityContent()
{
    ReportContent c;
    c.labels = {"Diam.ext.=2006", "Diam.trous=2", "Espace=0"};
    c.rings.appendLine("           C      Diam.   Nbr   Angle");
    c.rings.appendLine("Cercle 0         0       1      0 ");
    c.coordinates.appendLine("C     N        X            Y");
    char line[96];
    for (int ring = 1; ring <= 500; ++ring) {
        const int count = static_cast<int>(std::floor(2 * M_PI * ring));
        std::snprintf(line, sizeof line, "Cercle %d   %.2f   %d   %.2f°", ring, 4.0 * ring,
                      count, 360.0 / count);
        c.rings.appendLine(line);
        for (int hole = 0; hole < count; ++hole) {
            const double angle = 2 * M_PI * hole / count;
            std::snprintf(line, sizeof line, "%d     %d     %.2f      %.2f", ring, hole + 1,
                          2.0 * ring * std::cos(angle), 2.0 * ring * std::sin(angle));
            c.coordinates.appendLine(line);
        }
    }
    c.rings.appendLine("Total= 786718");
    return c;
}

const ReportContent& capacity()
{
    static const ReportContent c = capacityContent();
    return c;
}

// Counts the PDF's bytes and throws them away, so that the disk does not take part.
class NullDevice final : public QIODevice {
public:
    NullDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        written += size;
        return size;
    }
};

// The PDF as writeReportPdf makes it, each page drawn by `drawPage`.
template <typename DrawPage>
qint64 pdfWith(const ReportContent& c, DrawPage drawPage)
{
    NullDevice device;
    QPdfWriter writer(&device);
    writer.setResolution(kReferenceDotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    const ReportLayout layout = layOutReport(c, FontMeasure(writer.resolution()));
    QPainter painter(&writer);
    const double dotsPerMm = writer.resolution() / 25.4;
    drawPage(painter, layout, dotsPerMm, [&](std::size_t page) {
        if (page > 0)
            writer.newPage();
    });
    painter.end();
    return device.written;
}

void capacityCounters(benchmark::State& state, qint64 bytes)
{
    const std::size_t pages = layOutReport(capacity(), FontMeasure()).pages.size();
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["ms/page"] = benchmark::Counter(
        static_cast<double>(pages) * 1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

// The report's PDF as its files get it: the layout, then writeTextPdf, its pages made on
// every core and written in order.
void CapacityTextPdf(benchmark::State& state)
{
    const ReportContent& c = capacity();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const std::optional<bool> complete =
            writeTextPdf([&](std::string_view piece) { bytes += piece.size(); }, c,
                         layOutReport(c, FontMeasure()));
        if (complete != std::optional<bool>(true))
            state.SkipWithError("writeTextPdf did not write the report");
    }
    capacityCounters(state, static_cast<qint64>(bytes));
}
BENCHMARK(CapacityTextPdf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same through Qt's PDF engine: paintReportPdf, each character pair shaped once.
void CapacityPdf(benchmark::State& state)
{
    const ReportContent& c = capacity();
    qint64 bytes = 0;
    for (auto _ : state) {
        NullDevice device;
        paintReportPdf(device, c);
        bytes = device.written;
    }
    capacityCounters(state, bytes);
}
BENCHMARK(CapacityPdf)->Iterations(1)->Unit(benchmark::kSecond);

// The baseline: the same pages, every line shaped anew by drawText.
void CapacityPdfDrawText(benchmark::State& state)
{
    const ReportContent& c = capacity();
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = pdfWith(c, [&](QPainter& painter, const ReportLayout& layout, double dotsPerMm,
                               auto newPage) {
            for (std::size_t page = 0; page < layout.pages.size(); ++page) {
                newPage(page);
                renderPage(painter, c, layout, page, dotsPerMm, false);
            }
        });
    capacityCounters(state, bytes);
}
BENCHMARK(CapacityPdfDrawText)->Iterations(1)->Unit(benchmark::kSecond);

// What Qt's PDF engine costs on its own for as many lines of the same length: one glyph run
// shaped before the clock starts, drawn at every line's place. No drawing of these pages
// can be cheaper through QPdfWriter.
void CapacityPdfEngineAlone(benchmark::State& state)
{
    const ReportContent& c = capacity();
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = pdfWith(c, [&](QPainter& painter, const ReportLayout& layout, double dotsPerMm,
                               auto newPage) {
            QFont font = reportFont();
            font.setPointSizeF(10.0 * dotsPerMm * 25.4 / painter.device()->logicalDpiY());
            QTextLayout text(QStringLiteral("6     123     -123.45      67.89"), font,
                             painter.device());
            text.beginLayout();
            text.createLine();
            text.endLayout();
            const QGlyphRun run = text.glyphRuns().value(0);
            painter.setPen(Qt::black);
            for (std::size_t page = 0; page < layout.pages.size(); ++page) {
                newPage(page);
                for (const TableSlice& slice : layout.pages[page].slices)
                    for (std::size_t i = 0; i < slice.lineCount; ++i)
                        painter.drawGlyphRun(QPointF(layout.memoLeftMm * dotsPerMm,
                                                     layout.lineTopMm(slice, i) * dotsPerMm),
                                             run);
            }
        });
    capacityCounters(state, bytes);
}
BENCHMARK(CapacityPdfEngineAlone)->Iterations(1)->Unit(benchmark::kSecond);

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
