// The renderer on generated maps: a grid of square rooms of varying floor and
// ceiling heights (lower and upper wall parts), textured walls, floors and
// ceilings, and decorations standing in the rooms. The camera turns a full
// circle and sweeps its pitch; each detail level and view size is measured.
// A plain clear of the frame is measured in the same run as a baseline, and
// the pools' high-water marks are reported as counters.
#include <benchmark/benchmark.h>

#include "../tests/editcore/renderscene.h"
#include "engine/render/drawtable.h"
#include "engine/render/framerenderer.h"
#include "engine/render/rendervars.h"
#include "foundation/frame.h"

namespace {

using renderscene::Pose;
using renderscene::Scene;

Scene& TheScene() {
    static Scene s;
    if (!s.map) renderscene::Build(s);
    return s;
}

void Render(benchmark::State& state) {
    Scene& s = TheScene();
    Detail = int32_t(state.range(0));
    SetViewSize(int32_t(state.range(1)));
    TheObjPool.ResetStatistics();
    TheObjPtrPool.ResetStatistics();
    int64_t frame = 0;
    for (auto _ : state) {
        Pose(s, frame++);
        TheFrameRenderer.Draw();
        benchmark::DoNotOptimize(FrameBuffer[FrameSize / 2]);
    }
    state.SetItemsProcessed(frame);
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
    state.counters["records_high"] = double(TheObjPool.HighWater());
    state.counters["links_high"] = double(TheObjPtrPool.HighWater());
    state.counters["holes_high"] = double(TheHolePool.HighWater());
    state.counters["drops"] = double(TheObjPool.Drops() + TheObjPtrPool.Drops() + TheHolePool.Drops());
}
BENCHMARK(Render)->ArgsProduct({{0, 1, 2, 3}, {0, 2, 4}})->ArgNames({"detail", "view"});

void ClearBaseline(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        ClearFrame();
        benchmark::DoNotOptimize(FrameBuffer[FrameSize / 2]);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(ClearBaseline);

}  // namespace

BENCHMARK_MAIN();
