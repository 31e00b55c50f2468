// Reading and linking a large map: 8 sub-maps of n walls each, with rooms,
// things, a BSP node per wall and a block map. The time should grow with the
// file size and no faster; the write is measured beside it.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/support/goldenmap.h"
#include "engine/classes.h"
#include "engine/map/gamemap.h"

namespace {

std::vector<uint8_t> LargeMapFile(int32_t walls) {
    RegisterAllClasses();
    GameMap map;
    golden::BuildLarge(map, walls);
    obstream os;
    os << map;
    return os.Bytes();
}

void BM_ReadAndLinkMap(benchmark::State& state) {
    const std::vector<uint8_t> file = LargeMapFile(static_cast<int32_t>(state.range(0)));
    GameMap map;
    for (auto _ : state) {
        ibstream is(file.data(), file.size(), "large.map");
        is >> map;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.SetComplexityN(static_cast<int64_t>(file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ReadAndLinkMap)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_WriteMap(benchmark::State& state) {
    RegisterAllClasses();
    GameMap map;
    golden::BuildLarge(map, static_cast<int32_t>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        obstream os;
        os << map;
        bytes = os.Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetComplexityN(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteMap)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
