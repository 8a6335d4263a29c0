// The drilling program's tour against the coordinate table's own order and against the
// Euclidean minimum spanning tree of the holes (a lower bound on any path through them), on
// concentric, honeycomb and searched layouts up to the 786,718 holes of 2006/2/0; and the
// tour's time against writing the same holes as CSV.
//
//   build/bench/drillprogram_bench --benchmark_counters_tabular=true
//
// Counters: holes, tour_per_mst and tour_per_plain (lengths), plain_per_mst. BM_Tour starts
// from the plate centre, BM_TourFromCorner from the lower left corner of the plate's square.

#include "drillprogram/drilltour.h"
#include "drillprogram/tourpoint.h"
#include "euclideanmst.h"
#include "fabrication/holecsv.h"
#include "holesearch/searchedlayout.h"
#include "ratioreporter.h"
#include "runmodel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace cercles;

struct Layout {
    const char* name;
    int kind; // 0 concentric, 1 honeycomb, 2 searched
    const char* D;
    const char* d;
    const char* e;
};

constexpr Layout kLayouts[] = {
    {"concentric_200_5_1", 0, "200", "5", "1"},   {"concentric_1000_3_1", 0, "1000", "3", "1"},
    {"concentric_2006_2_0", 0, "2006", "2", "0"}, {"honeycomb_200_5_1", 1, "200", "5", "1"},
    {"honeycomb_1000_3_1", 1, "1000", "3", "1"},  {"honeycomb_1500_2_0", 1, "1500", "2", "0"},
    {"searched_100_5_1", 2, "100", "5", "1"},     {"searched_300_3_1", 2, "300", "3", "1"},
    {"searched_2006_2_0", 2, "2006", "2", "0"},
};

const FabricationModel& modelOf(const Layout& layout)
{
    static std::map<std::string, FabricationModel> models;
    auto found = models.find(layout.name);
    if (found != models.end())
        return found->second;
    FabricationModel model;
    if (layout.kind == 2) {
        packing::SearchLimits limits;
        limits.evaluations = 200'000; // the same layout at every run
        model = searchedFabrication(searchMostHoles({layout.D, layout.d, layout.e, "."}, limits));
    } else {
        model = bench::runModel(layout.kind == 0 ? Arrangement::Concentric : Arrangement::Honeycomb,
                                layout.D, layout.d, layout.e, ".");
    }
    return models.emplace(layout.name, std::move(model)).first->second;
}

std::vector<drill::TourPoint> pointsOf(const FabricationModel& model)
{
    std::vector<drill::TourPoint> points;
    for (const PlacedHole& hole : model.holes)
        points.push_back({hole.x, hole.y});
    return points;
}

double mstOf(const Layout& layout, const std::vector<drill::TourPoint>& points)
{
    static std::map<std::string, double> lengths;
    auto found = lengths.find(layout.name);
    if (found == lengths.end())
        found = lengths.emplace(layout.name, bench::euclideanMstLength(points)).first;
    return found->second;
}

// The tour from the plate centre, as the program with its default origin drills it, or from
// the lower left corner of the plate's square (--origine coin).
void BM_Tour(benchmark::State& state, const Layout* layout, bool fromCorner)
{
    const FabricationModel& model = modelOf(*layout);
    const std::vector<drill::TourPoint> points = pointsOf(model);
    const double corner = -halfExtent(model);
    const drill::TourPoint origin =
        fromCorner ? drill::TourPoint{corner, corner} : drill::TourPoint{0, 0};
    std::vector<std::int32_t> tour;
    for (auto _ : state) {
        tour = drill::drillTour(points, origin);
        benchmark::DoNotOptimize(tour.data());
    }
    std::vector<std::int32_t> plain(points.size());
    std::iota(plain.begin(), plain.end(), 0);
    const double tourLength = drill::pathLength(points, tour);
    const double plainLength = drill::pathLength(points, plain);
    const double mst = mstOf(*layout, points);
    state.counters["holes"] = static_cast<double>(points.size());
    state.counters["tour_per_mst"] = tourLength / mst;
    state.counters["tour_per_plain"] = tourLength / plainLength;
    state.counters["plain_per_mst"] = plainLength / mst;
}

// The baseline: the same holes written as CSV, in memory.
void BM_CsvOfTheSameHoles(benchmark::State& state, const Layout* layout)
{
    const FabricationModel& model = modelOf(*layout);
    for (auto _ : state) {
        const std::string bytes = holeCsvBytes(model, LengthUnit::Millimetre);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["holes"] = static_cast<double>(model.holes.size());
}

} // namespace

int main(int argc, char** argv)
{
    for (const Layout& layout : kLayouts) {
        benchmark::RegisterBenchmark((std::string("BM_CsvOfTheSameHoles/") + layout.name).c_str(),
                                     BM_CsvOfTheSameHoles, &layout)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        for (const bool corner : {false, true})
            benchmark::RegisterBenchmark(
                (std::string(corner ? "BM_TourFromCorner/" : "BM_Tour/") + layout.name).c_str(),
                BM_Tour, &layout, corner)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    cercles::bench::RatioReporter reporter("BM_CsvOfTheSameHoles/concentric_2006_2_0");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
