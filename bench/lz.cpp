// LZ expansion and our encoder on a file like the disks' programs: text-like
// runs mixed with noise. One installer tick expands one whole file, so
// expansion must stay well above the disks' sizes per tick.
#include <benchmark/benchmark.h>

#include <random>

#include "install/core/lz.h"

static std::vector<uint8_t> ProgramLike(std::size_t size) {
    std::mt19937 rng(3);
    std::vector<uint8_t> out;
    while (out.size() < size) {
        if (rng() % 3 == 0) {
            for (int i = 0; i < 64; ++i) out.push_back(uint8_t(rng()));
        } else {
            static const char words[] = "GameObj::BuildTable WallFile RoomFile .text .data ";
            std::size_t from = rng() % 32;
            out.insert(out.end(), words + from, words + from + 16);
        }
    }
    out.resize(size);
    return out;
}

static void BM_Expand(benchmark::State& state) {
    const auto data = ProgramLike(std::size_t(state.range(0)));
    const auto packed = Lz::Compress(data, Lz::Mode::Greedy);
    for (auto _ : state) benchmark::DoNotOptimize(Lz::Expand(packed));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
    state.counters["ratio"] = double(packed.size()) / double(data.size());
}
BENCHMARK(BM_Expand)->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20);

static void BM_CompressGreedy(benchmark::State& state) {
    const auto data = ProgramLike(std::size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Lz::Compress(data, Lz::Mode::Greedy));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_CompressGreedy)->Arg(64 << 10)->Arg(1 << 20);

BENCHMARK_MAIN();
