// The packing search against the lattice and the two arrangements on plates from ratio 2.5
// to 130, each searched for 4 s on every core, and the exact lattice's cost against counting
// one translation of it.
//
//   build/bench/packing_bench --benchmark_counters_tabular=true --records=RECORDS.tsv
//
// The records file (best-known container radii R_N for N unit circles, "N<TAB>R_N" lines,
// "#" comments) gives the "known" column, the largest N with R_N <= ratio; without it (or
// CERCLES_PACKING_RECORDS) that column is left out. CERCLES_PACKING_SECONDS changes the
// budget, CERCLES_PACKING_EVALUATIONS replaces it by an evaluation budget and
// CERCLES_PACKING_THREADS sets the thread count.

#include "baselinepenalty.h"
#include "engine/discardingcanvas.h"
#include "engine/discardingtable.h"
#include "engine/layout.h"
#include "packing/overlappenalty.h"
#include "packing/packing.h"
#include "packing/randomstream.h"
#include "packing/smallestplate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace cercles;
using packing::Centre;
using packing::Plate;

// The engine hands the holes back in the run's outcome.
std::vector<Centre> arrangementHoles(Arrangement arrangement, const std::string& D,
                                     const std::string& d, const std::string& e)
{
    DiscardingCanvas canvas;
    DiscardingTable rings;
    DiscardingTable coordinates;
    LayoutInput input{D, d, e, "."};
    input.collectHoles = true;
    LayoutOutcome outcome;
    runLayout(arrangement, input, {canvas, rings, coordinates}, outcome);
    std::vector<Centre> holes;
    for (const PlacedHole& placed : outcome.holes)
        holes.push_back({placed.x, placed.y});
    return holes;
}

std::string recordsPath;

// The best-known radii R_N, index N - 1 (0 where the table has none), or nothing when the
// records are not at hand.
const std::vector<double>& recordRadii()
{
    static const std::vector<double> radii = [] {
        std::vector<double> read;
        std::ifstream in(recordsPath);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#' || line[0] == 'N')
                continue;
            std::istringstream fields(line);
            std::size_t n = 0;
            double radius = 0;
            if (fields >> n >> radius) {
                if (read.size() < n)
                    read.resize(n, 0);
                read[n - 1] = radius;
            }
        }
        return read;
    }();
    return radii;
}

// Largest N whose best-known radius fits, or 0 when the records are not at hand.
double knownCount(double ratio)
{
    const std::vector<double>& radii = recordRadii();
    double known = 0;
    if (radii.empty() || ratio > radii.back())
        return 0; // beyond the table
    for (std::size_t n = 0; n < radii.size(); ++n)
        if (radii[n] > 0 && radii[n] <= ratio)
            known = static_cast<double>(n + 1);
    return known;
}

// CERCLES_PACKING_SECONDS, or `fallback` when it is not set; CERCLES_PACKING_EVALUATIONS
// instead, when set, an evaluation budget (the same figures on any machine and under any
// load, for comparing two builds); CERCLES_PACKING_THREADS the thread count (every core
// unless set); CERCLES_PACKING_SEED the seed (1 unless set), for figures over several.
packing::SearchLimits budget(double fallbackSeconds = 4.0)
{
    packing::SearchLimits limits;
    const char* seconds = std::getenv("CERCLES_PACKING_SECONDS");
    limits.seconds = seconds ? std::atof(seconds) : fallbackSeconds;
    if (const char* evaluations = std::getenv("CERCLES_PACKING_EVALUATIONS"))
        limits.evaluations = std::strtoull(evaluations, nullptr, 10);
    if (const char* threads = std::getenv("CERCLES_PACKING_THREADS"))
        limits.threads = static_cast<unsigned>(std::atoi(threads));
    if (const char* seed = std::getenv("CERCLES_PACKING_SEED"))
        limits.seed = std::strtoull(seed, nullptr, 10);
    return limits;
}

void mostHoles(benchmark::State& state, const char* D, const char* d, const char* e)
{
    const Plate plate{std::atof(D), std::atof(d), std::atof(e)};
    const std::vector<Centre> concentric = arrangementHoles(Arrangement::Concentric, D, d, e);
    const std::vector<Centre> honeycomb = arrangementHoles(Arrangement::Honeycomb, D, d, e);
    const packing::SearchLimits limits = budget();
    packing::SearchResult result;
    for (auto _ : state)
        result = packing::findMostHoles(plate, limits, {concentric, honeycomb});
    const double ratio = (plate.plateDiameter + plate.gap) / (plate.holeDiameter + plate.gap);
    state.counters["ratio"] = ratio;
    state.counters["lattice"] = static_cast<double>(result.latticeCount);
    state.counters["concentric"] = static_cast<double>(concentric.size());
    state.counters["honeycomb"] = static_cast<double>(honeycomb.size());
    state.counters["found"] = static_cast<double>(result.holes.size());
    if (!recordsPath.empty() && knownCount(ratio) > 0)
        state.counters["known"] = knownCount(ratio);
    state.counters["s_to_best"] = result.secondsToBest;
    if (!packing::isValidLayout(plate, result.holes))
        state.SkipWithError("the layout found does not pass the check");
}

// The plates: the five of the request first, then ratios spread from 2.5 to 130.
#define CERCLES_PLATE(D, d, e)                                                                \
    BENCHMARK_CAPTURE(mostHoles, D##_##d##_##e, #D, #d, #e)                                  \
        ->Iterations(1)                                                                      \
        ->Unit(benchmark::kSecond)                                                           \
        ->UseRealTime()

CERCLES_PLATE(25, 10, 0);
CERCLES_PLATE(33, 10, 0);
CERCLES_PLATE(40, 10, 0);
CERCLES_PLATE(50, 10, 0);
CERCLES_PLATE(65, 10, 0);
CERCLES_PLATE(48, 5, 1);
CERCLES_PLATE(100, 10, 0);
CERCLES_PLATE(130, 10, 0);
CERCLES_PLATE(200, 12, 1);
CERCLES_PLATE(150, 8, 1);
CERCLES_PLATE(200, 10, 0);
CERCLES_PLATE(222, 10, 0);
CERCLES_PLATE(250, 10, 0);
CERCLES_PLATE(277, 10, 0);
CERCLES_PLATE(300, 10, 0);
CERCLES_PLATE(333, 10, 0);
CERCLES_PLATE(180, 5, 0);
CERCLES_PLATE(388, 10, 0);
CERCLES_PLATE(410, 10, 0);
CERCLES_PLATE(600, 10, 0);
CERCLES_PLATE(900, 10, 0);
CERCLES_PLATE(1300, 10, 0);

// Real plates: ring lights (a margin and an opening), bolt-circle plates (fixing holes, with
// or without an opening) and margin-only discs, each searched for the budget, against their
// two baselines measured in the same run: the lattice for the shape and the band's rings.
// "gain" is what was found over the better of them; on margin-only discs "known" is the
// best-known count for the disc of D - 2M.
void realPlate(benchmark::State& state, Plate plate)
{
    const packing::SearchLimits limits = budget();
    packing::SearchResult result;
    for (auto _ : state)
        result = packing::findMostHoles(plate, limits);
    const double rings = static_cast<double>(result.ringsCount.value_or(0));
    const double lattice = static_cast<double>(result.latticeCount);
    const double found = static_cast<double>(result.holes.size());
    state.counters["lattice"] = lattice;
    state.counters["rings"] = rings;
    state.counters["found"] = found;
    state.counters["gain"] = found / std::max({lattice, rings, 1.0});
    state.counters["s_to_best"] = result.secondsToBest;
    const packing::PlateFeatures& f = plate.features;
    if (f.openingDiameter == 0 && !f.fixings && !recordsPath.empty()) {
        const double ratio = (plate.plateDiameter - 2 * f.margin + plate.gap) /
                             (plate.holeDiameter + plate.gap);
        if (knownCount(ratio) > 0)
            state.counters["known"] = knownCount(ratio);
    }
    if (!packing::isValidLayout(plate, result.holes))
        state.SkipWithError("the layout found does not pass the check");
}

const packing::FixingCircle kFourOn170{4, 5, 170, 45};
const packing::FixingCircle kSixOn110{6, 4, 110, 0};
const packing::FixingCircle kThreeOn290{3, 8, 290, 90};

#define CERCLES_REAL_PLATE(name, ...)                                                         \
    BENCHMARK_CAPTURE(realPlate, name, Plate{__VA_ARGS__})                                   \
        ->Iterations(1)                                                                      \
        ->Unit(benchmark::kSecond)                                                           \
        ->UseRealTime()

CERCLES_REAL_PLATE(RingLight_80_5_1_M2_DI30, 80, 5, 1, {2, 30, {}});
CERCLES_REAL_PLATE(RingLight_120_5_1_M2_DI40, 120, 5, 1, {2, 40, {}});
CERCLES_REAL_PLATE(RingLight_250_5_0_M3_DI100, 250, 5, 0, {3, 100, {}});
CERCLES_REAL_PLATE(Bolt_200_8_1_M1_5_F4, 200, 8, 1, {1.5, 0, kFourOn170});
CERCLES_REAL_PLATE(Bolt_130_3_1_M1_DI40_F6, 130, 3, 1, {1, 40, kSixOn110});
CERCLES_REAL_PLATE(Bolt_320_6_1_M2_F3, 320, 6, 1, {2, 0, kThreeOn290});
CERCLES_REAL_PLATE(Margin_100_10_0_M5, 100, 10, 0, {5, 0, {}});
CERCLES_REAL_PLATE(Margin_160_8_1_M4, 160, 8, 1, {4, 0, {}});
CERCLES_REAL_PLATE(Margin_260_5_1_M3, 260, 5, 1, {3, 0, {}});

// A minimisation's walk over a jammed layout: the triangular lattice of unit circles at a
// pitch just under 2 within the plate, then small random steps forth and back again, so
// that the walk repeats without a jump and each evaluation sees a layout close to the last.
std::vector<Eigen::VectorXd> jammedWalk(std::size_t count, double& centreLimit)
{
    std::vector<double> start;
    const double pitch = 1.98;
    const long reach = static_cast<long>(std::sqrt(static_cast<double>(count))) + 2;
    for (long j = -reach; j <= reach; ++j)
        for (long i = -reach; i <= reach; ++i) {
            start.push_back(pitch * (static_cast<double>(i) + 0.5 * static_cast<double>(j)));
            start.push_back(pitch * std::sqrt(3.0) / 2 * static_cast<double>(j));
        }
    std::vector<std::size_t> order(start.size() / 2);
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::hypot(start[2 * a], start[2 * a + 1]) < std::hypot(start[2 * b], start[2 * b + 1]);
    });
    Eigen::VectorXd xy(2 * static_cast<long>(count));
    for (std::size_t k = 0; k < count; ++k) {
        xy[2 * static_cast<long>(k)] = start[2 * order[k]];
        xy[2 * static_cast<long>(k) + 1] = start[2 * order[k] + 1];
    }
    const auto last = order[count - 1];
    centreLimit = std::hypot(start[2 * last], start[2 * last + 1]) - 0.02;
    packing::RandomStream random(7);
    std::vector<Eigen::VectorXd> walk{xy};
    for (int step = 0; step < 100; ++step) {
        for (long k = 0; k < xy.size(); ++k)
            xy[k] += random.uniform(-0.003, 0.003);
        walk.push_back(xy);
    }
    for (int step = 99; step > 0; --step)
        walk.push_back(walk[static_cast<std::size_t>(step)]);
    return walk;
}

// Evaluations per second of the penalty and its gradient, the neighbour lists against the
// grid rebuilt every time (as before them), on the same walk in the same run: "speedup" is
// the ratio of their times.
void penaltyEvaluation(benchmark::State& state)
{
    double centreLimit = 0;
    const std::vector<Eigen::VectorXd> walk =
        jammedWalk(static_cast<std::size_t>(state.range(0)), centreLimit);
    packing::OverlapPenalty current(2, centreLimit);
    bench::BaselinePenalty baseline(2, centreLimit);
    Eigen::VectorXd gradient(walk.front().size());
    using Clock = std::chrono::steady_clock;
    Clock::duration currentTime{};
    Clock::duration baselineTime{};
    double sum = 0;
    std::size_t step = 0;
    for (auto _ : state) {
        const Eigen::VectorXd& xy = walk[step++ % walk.size()];
        const auto t0 = Clock::now();
        sum += current(xy, gradient);
        const auto t1 = Clock::now();
        sum -= baseline(xy, gradient);
        const auto t2 = Clock::now();
        currentTime += t1 - t0;
        baselineTime += t2 - t1;
    }
    benchmark::DoNotOptimize(sum);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["evals_per_s"] =
        iterations / std::chrono::duration<double>(currentTime).count();
    state.counters["baseline_per_s"] =
        iterations / std::chrono::duration<double>(baselineTime).count();
    state.counters["speedup"] = std::chrono::duration<double>(baselineTime).count() /
                                std::chrono::duration<double>(currentTime).count();
}
BENCHMARK(penaltyEvaluation)->Arg(100)->Arg(400)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The smallest plate for N holes of diameter 1 at gap 0, whose D is the container radius R_N
// of the records: "D" as found (before rounding), "known" the record, "excess" D / R_N - 1.
// CERCLES_PACKING_SECONDS is the budget (10 s unless set).
void smallestPlate(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const packing::SearchLimits limits = budget(10.0);
    packing::SmallestPlateResult result;
    for (auto _ : state)
        result = packing::findSmallestPlate({count, 1, 0}, limits);
    state.counters["D"] = result.neededDiameter;
    state.counters["s_to_best"] = result.secondsToBest;
    const std::vector<double>& radii = recordRadii();
    if (count <= radii.size() && radii[count - 1] > 0) {
        state.counters["known"] = radii[count - 1];
        state.counters["excess"] = result.neededDiameter / radii[count - 1] - 1;
    }
    if (!packing::isValidLayout({result.plateDiameter, 1, 0}, result.holes) ||
        result.holes.size() != count)
        state.SkipWithError("the layout found does not pass the check");
}
BENCHMARK(smallestPlate)
    ->Arg(5)->Arg(10)->Arg(17)->Arg(30)->Arg(37)->Arg(50)->Arg(61)->Arg(73)->Arg(85)->Arg(100)
    ->Arg(150)->Arg(200)->Arg(250)->Arg(300)->Arg(400)->Arg(500)->Arg(600)->Arg(800)->Arg(1000)->Arg(1500)->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
// Every N from 3 to 100, for finding the counts whose search ends in the wrong basin: run it
// with an evaluation budget and list the N whose excess is not nil.
BENCHMARK(smallestPlate)
    ->Name("plateSweep")
    ->DenseRange(3, 100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Every 50 from 150 to 2,000, and 2,250 and 2,500: where the search's basins are far from the
// records', which a few chosen counts may hide.
BENCHMARK(smallestPlate)
    ->Name("largeSweep")
    ->DenseRange(150, 2000, 50)
    ->Arg(2250)
    ->Arg(2500)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A record attempt: N holes of diameter 1 at gap 0 on the plate of ratio R_N times a factor
// (1 + 1e-5, 1 + 1e-9 or 1 - 1e-6, by the second argument 0, 1 or 2), searched for
// CERCLES_PACKING_SECONDS (10 s unless set): "reached" is 1 when N holes were found.
void recordAttempt(benchmark::State& state)
{
    static constexpr double kFactors[] = {1 + 1e-5, 1 + 1e-9, 1 - 1e-6};
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<double>& radii = recordRadii();
    if (count > radii.size() || radii[count - 1] <= 0) {
        state.SkipWithError("needs the records (--records=)");
        return;
    }
    const double D = radii[count - 1] * kFactors[state.range(1)];
    const packing::SearchLimits limits = budget(10.0);
    packing::SearchResult result;
    for (auto _ : state)
        result = packing::findMostHoles({D, 1, 0}, limits);
    state.counters["found"] = static_cast<double>(result.holes.size());
    state.counters["reached"] = result.holes.size() >= count ? 1 : 0;
    state.counters["s_to_best"] = result.secondsToBest;
}
BENCHMARK(recordAttempt)
    ->ArgsProduct({{150, 200, 250, 300, 350, 400}, {0, 1}})
    ->ArgsProduct({{500, 750, 1000, 1250, 1500, 1750, 2000, 2250, 2500}, {2}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The exact lattice (every candidate translation counted) against the plain count of one
// translation, the lattice centred on a hole, at the same ratio.
void exactLattice(benchmark::State& state)
{
    const Plate plate{static_cast<double>(state.range(0)), 10, 0};
    std::size_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = packing::bestLattice(plate).size());
    state.counters["holes"] = static_cast<double>(count);
}
BENCHMARK(exactLattice)->Arg(410)->Arg(1300)->Unit(benchmark::kMillisecond);

void centredLatticeCount(benchmark::State& state)
{
    const double limit = (static_cast<double>(state.range(0)) - 10) / 2 / 10;
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        const long rows = static_cast<long>(limit / (std::sqrt(3.0) / 2));
        for (long j = -rows; j <= rows; ++j) {
            const double y = static_cast<double>(j) * std::sqrt(3.0) / 2;
            const double half = std::sqrt(limit * limit - y * y);
            const double shift = static_cast<double>(j) / 2;
            count += static_cast<std::size_t>(std::floor(half - shift) - std::ceil(-half - shift) + 1);
        }
        benchmark::DoNotOptimize(count);
    }
    state.counters["holes"] = static_cast<double>(count);
}
BENCHMARK(centredLatticeCount)->Arg(410)->Arg(1300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (const char* path = std::getenv("CERCLES_PACKING_RECORDS"))
        recordsPath = path;
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            recordsPath = argv[i] + 10;
        else
            kept.push_back(argv[i]);
    }
    int count = static_cast<int>(kept.size());
    benchmark::Initialize(&count, kept.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
