// The sound-map plan on large sub-maps: a grid of rooms joined by open walls,
// with every seventh wall blocking sound and every eleventh room a closed door.
#include <benchmark/benchmark.h>

#include "engine/objects/sndflood.h"

static SoundGraph Grid(uint32_t side) {
    SoundGraph g;
    g.rooms = side * side;
    g.open.resize(g.rooms);
    for (uint32_t i = 0; i < g.rooms; ++i) g.open[i] = i % 11 != 0;
    uint32_t n = 0;
    for (uint32_t z = 0; z < side; ++z)
        for (uint32_t x = 0; x < side; ++x) {
            uint32_t r = z * side + x;
            if (x + 1 < side && ++n % 7) g.links.emplace_back(r, r + 1);
            if (z + 1 < side && ++n % 7) g.links.emplace_back(r, r + side);
        }
    return g;
}

static void BM_PlanSoundMaps(benchmark::State& state) {
    SoundGraph g = Grid(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PlanSoundMaps(g));
    state.SetComplexityN(g.rooms);
}
BENCHMARK(BM_PlanSoundMaps)->Arg(10)->Arg(32)->Arg(64)->Complexity();

BENCHMARK_MAIN();
