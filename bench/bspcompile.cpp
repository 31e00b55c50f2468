// BSP compile and block-map build time against the number of walls, for
// grids of square rooms (mazes of axis-parallel walls), grids cut along the
// diagonals, and rings of walls around one room. Complexity() reports the
// fitted growth.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../tests/editcore/mapgen.h"
#include "editcore/bspbuild.h"
#include "editcore/buildbm.h"
#include "engine/classes.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "foundation/except.h"

namespace {

enum Kind { Maze, Diagonal, RingKind };

// spread: the walls spread over a square of 40000 units (the stored block
// map counts its cells and entries in 16 bits, so dense large grids and the
// whole coordinate range cannot be built).
std::unique_ptr<GameMap> MakeMap(Kind kind, int64_t walls, bool spread = false) {
    RegisterAllClasses();
    auto map = std::make_unique<GameMap>();
    map->MakeCurrent(0);
    if (kind == RingKind) {
        mapgen::Ring(static_cast<int32_t>(walls), spread ? 20000 : 30000);
    } else {
        // A grid of n x n cells has 2n(n + 1) edges, plus n² diagonals.
        const double per = kind == Maze ? 2.0 : 3.0;
        const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(std::sqrt(walls / per)));
        mapgen::Grid(n, spread ? 40000 / n : std::min<int32_t>(256, 60000 / n), kind == Diagonal, -20000, -20000);
    }
    return map;
}

void Compile(benchmark::State& state, Kind kind) {
    auto map = MakeMap(kind, state.range(0));
    SubMap& s = map->SubMapAt(0);
    for (auto _ : state) {
        BuildBSPTree(s.tree, s.walls);
        benchmark::DoNotOptimize(s.tree.root);
    }
    state.SetComplexityN(static_cast<int64_t>(s.walls.Count()));
    state.counters["walls"] = s.walls.Count();
    state.counters["nodes"] = s.tree.Count();
}

void BlockMapBuild(benchmark::State& state, Kind kind) {
    auto map = MakeMap(kind, state.range(0), true);
    SubMap& s = map->SubMapAt(0);
    try {
        MoveMap::Build();
    } catch (const xmsg& e) {
        state.SkipWithError(e.why().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(MoveMap::Build());
    state.SetComplexityN(static_cast<int64_t>(s.walls.Count()));
    state.counters["walls"] = s.walls.Count();
    state.counters["entries"] = s.blockMap.count;
}

void BM_CompileMaze(benchmark::State& s) { Compile(s, Maze); }
void BM_CompileDiagonal(benchmark::State& s) { Compile(s, Diagonal); }
void BM_CompileRing(benchmark::State& s) { Compile(s, RingKind); }
void BM_BlockMapMaze(benchmark::State& s) { BlockMapBuild(s, Maze); }
void BM_BlockMapRing(benchmark::State& s) { BlockMapBuild(s, RingKind); }

}  // namespace

BENCHMARK(BM_CompileMaze)->RangeMultiplier(3)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CompileDiagonal)->RangeMultiplier(3)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CompileRing)->RangeMultiplier(3)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();
// The sizes of large real maps, timed apart from the families above so that
// their growth exponent is that of the large end alone.
void BM_CompileMazeLarge(benchmark::State& s) { Compile(s, Maze); }
void BM_CompileDiagonalLarge(benchmark::State& s) { Compile(s, Diagonal); }
void BM_CompileRingLarge(benchmark::State& s) { Compile(s, RingKind); }
BENCHMARK(BM_CompileMazeLarge)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CompileDiagonalLarge)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CompileRingLarge)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BlockMapMaze)->RangeMultiplier(3)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BlockMapRing)->RangeMultiplier(3)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

namespace {

// Prints, after the usual table, the growth exponent e of time ~ walls^e of
// each benchmark family: the least-squares slope of log time against log
// walls over the sizes that ran.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            auto it = r.counters.find("walls");
            if (it == r.counters.end() || it->second.value <= 0) continue;
            const std::string name = r.run_name.function_name;
            points_[name].emplace_back(std::log(it->second.value), std::log(r.GetAdjustedRealTime()));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, pts] : points_) {
            if (pts.size() < 2) continue;
            double mx = 0, my = 0;
            for (auto [x, y] : pts) {
                mx += x;
                my += y;
            }
            mx /= pts.size();
            my /= pts.size();
            double sxy = 0, sxx = 0;
            for (auto [x, y] : pts) {
                sxy += (x - mx) * (y - my);
                sxx += (x - mx) * (x - mx);
            }
            std::printf("growth exponent %-22s %.2f\n", name.c_str(), sxx > 0 ? sxy / sxx : 0.0);
        }
    }

private:
    std::map<std::string, std::vector<std::pair<double, double>>> points_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
