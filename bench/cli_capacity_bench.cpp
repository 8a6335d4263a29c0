// The command-line tool at the engine's capacity, as a process, against the plain loop that
// makes the same two tables in the same run:
//
//   build/bench/cli_capacity_bench
//
// writes the ring and coordinate tables of 2006 / 2 / 0 to files in a scratch folder, and
// gives each one's wall time as a ratio of the plain loop's, and the tool's peak memory.

#include "plaintables.h"
#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace cercles::bench;

void BM_PlainLoop(benchmark::State& state)
{
    const ScratchFolder folder;
    std::int64_t holes = 0;
    for (auto _ : state)
        holes = writePlainTables(folder.file("anneaux.txt"), folder.file("coordonnees.txt"));
    state.counters["holes"] = static_cast<double>(holes);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_CliTables(benchmark::State& state)
{
    const ScratchFolder folder;
    const std::string rings = folder.file("anneaux.txt");
    const std::string coordinates = folder.file("coordonnees.txt");
    std::vector<std::string> arguments{CERCLES_CLI, "--anneaux", rings, "--coordonnees",
                                       coordinates, "2006", "2", "0"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start cercles-cli");
            return;
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("cercles-cli failed");
            return;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKiB) / 1024;
}
BENCHMARK(BM_CliTables)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_PlainLoop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
