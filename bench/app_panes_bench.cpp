// The window at the engine's capacity: a concentric run of 786,718 holes (D = 2006, d = 2,
// e = 0) from the click on "Calcul" until the window has painted the canvas and both tables,
// and a page of scrolling in the coordinate table; the wall times as ratios of the plain loop
// that makes the same two tables in the same run.
#include "app/dialogs.h"
#include "app/tablepane.h"
#include "app/tform1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "engine/layout.h"
#include "engine/linestore.h"

#include "plaintables.h"
#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace cercles;

// Answers every question as a cancelled or refused dialog would, so a run can't stall on a modal
// window. showError keeps its text for the benchmark to look at once the timed loop is over.
class NoDialogs final : public Dialogs {
public:
    std::optional<QColor> askColour(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QString> askSavePath(QWidget*, const SaveQuestion&) override
    {
        return std::nullopt;
    }
    std::optional<FileChoice> askSaveFile(QWidget*, const FileQuestion&) override
    {
        return std::nullopt;
    }
    std::optional<FileChoice> askOpenFile(QWidget*, const FileQuestion&) override
    {
        return std::nullopt;
    }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    bool askPrintSettings(QWidget*, QPrinter&, int) override { return false; }
    std::unique_ptr<JobProgress> showProgress(QWidget*, const QString&, const QString&) override
    {
        return nullptr;
    }
    void showError(QWidget*, const QString&, const QString& message) override { error = message; }
    void showAbout(QWidget*, const QString&, const QString&) override {}
    // The last message passed to showError; empty means that none has come with text.
    QString error;
};

struct CapacityWindow {
    // Pending events are handled before the inputs are filled in, so the work of first showing the
    // window falls outside the timed loops.
    CapacityWindow() : form(dialogs, QStringLiteral(","))
    {
        form.show();
        QCoreApplication::processEvents();
        // Widgets are looked up by type and object name; renaming one in the form needs the same
        // change here.
        form.findChild<QLineEdit*>("S_Dext")->setText("2006");
        form.findChild<QLineEdit*>("S_Dled")->setText("2");
        form.findChild<QLineEdit*>("S_Ep")->setText("0");
        calcul = form.findChild<QPushButton*>("Button2");
        coordinates = form.findChild<TablePane*>("M2");
    }

    // Must stay above `form`, which receives it in its constructor: members are built in
    // declaration order and destroyed in reverse, so the dialogs are there for the form's whole
    // life.
    NoDialogs dialogs;
    TForm1 form;
    QPushButton* calcul = nullptr;
    TablePane* coordinates = nullptr;
};

// The folder is made before the loop and every iteration writes to the same two paths, so creating
// the folder isn't timed.
void BM_PlainLoop(benchmark::State& state)
{
    const bench::ScratchFolder folder;
    for (auto _ : state)
        bench::writePlainTables(folder.file("anneaux.txt"), folder.file("coordonnees.txt"));
}
// At least two seconds of measuring gives a mean over several slow iterations; wall time also
// counts waiting on the disk, which CPU time would miss.
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One window serves all iterations. repaint() paints before it returns, whereas update() would
// just queue a paint for an event loop that isn't running here.
void BM_CapacityRunShown(benchmark::State& state)
{
    CapacityWindow window;
    for (auto _ : state) {
        window.calcul->click();
        window.form.repaint();
    }
    // The checks follow the loop, so they cost no measured time and see what the last iteration
    // left. SkipWithError reports the benchmark as failed rather than giving a time for the wrong
    // amount of work.
    if (!window.dialogs.error.isEmpty())
        state.SkipWithError(window.dialogs.error.toStdString().c_str());
    else if (window.form.findChild<QLabel*>("A_NbTrou")->text() != QStringLiteral("786718 trous"))
        state.SkipWithError("the run did not lay out 786718 holes");
    else if (window.coordinates->lineCount() != 786'718) // the header and every hole but the centre
        state.SkipWithError("the coordinate pane does not show every line");
}
BENCHMARK(BM_CapacityRunShown)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same run with nothing drawn or shown: what the window adds is the difference.
void BM_CapacityRunEngineOnly(benchmark::State& state)
{
    // The engine still makes its canvas calls; they simply do nothing.
    struct : Canvas {
        void repaint() override {}
        void setBrushColour(Colour) override {}
        void ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
        void moveTo(std::int32_t, std::int32_t) override {}
        void lineTo(std::int32_t, std::int32_t) override {}
    } canvas;
    LineStore rings;
    LineStore coordinates;
    LayoutOutcome outcome;
    for (auto _ : state) {
        runConcentric({"2006", "2", "0", ","}, {canvas, rings, coordinates}, outcome);
        benchmark::DoNotOptimize(coordinates.size());
    }
}
BENCHMARK(BM_CapacityRunEngineOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The run and the first paint are setup; an iteration is one page step and the paint it causes.
void BM_ScrollOnePage(benchmark::State& state)
{
    CapacityWindow window;
    window.calcul->click();
    window.form.repaint();
    QScrollBar* bar = window.coordinates->verticalScrollBar();
    for (auto _ : state) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // At the bottom a further page step would not move the bar, and later iterations would
        // time an unchanged view. Going back to 0 keeps each step a real move.
        if (bar->value() == bar->maximum())
            bar->setValue(0);
        window.coordinates->viewport()->repaint();
    }
    // Nothing here checks the run, so this counter shows whether the table was full: 786,718 lines
    // are expected.
    state.counters["lines"] = static_cast<double>(window.coordinates->lineCount());
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform set in the environment wins. The default has to be in place before QApplication
    // is constructed, because that is when Qt loads its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built ahead of benchmark::Initialize, it removes Qt's own options from argc and argv first,
    // and it outlives the widgets the benchmarks create.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_PlainLoop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
