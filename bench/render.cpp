// The renderer on generated maps: a grid of square rooms of varying floor and
// ceiling heights (lower and upper wall parts), textured walls, floors and
// ceilings, and decorations standing in the rooms. The camera turns a full
// circle and sweeps its pitch; each detail level and view size is measured.
// A plain clear of the frame is measured in the same run as a baseline, and
// the pools' high-water marks are reported as counters.
#include <benchmark/benchmark.h>

#include <chrono>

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

// The cost of a plain clear of the frame, in nanoseconds.
double ClearNs() {
    constexpr int Clears = 2000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < Clears; ++i) {
        ClearFrame();
        benchmark::DoNotOptimize(FrameBuffer[FrameSize / 2]);
    }
    const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - t0;
    return t.count() / Clears;
}

// Counters: frames per second, nanoseconds a frame and a pixel of the view
// window, a clear of the frame measured right after, and the frame's cost in
// clears.
void Render(benchmark::State& state) {
    Scene& s = TheScene();
    Detail = int32_t(state.range(0));
    SetViewSize(int32_t(state.range(1)));
    TheObjPool.ResetStatistics();
    TheObjPtrPool.ResetStatistics();
    int64_t frame = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Pose(s, frame++);
        TheFrameRenderer.Draw();
        benchmark::DoNotOptimize(FrameBuffer[FrameSize / 2]);
    }
    const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - t0;
    const double frameNs = t.count() / double(frame > 0 ? frame : 1);
    const double pixels = double(ViewWindow.right - ViewWindow.left + 1) * (ViewWindow.top - ViewWindow.bottom + 1);
    const double clearNs = ClearNs();
    state.SetItemsProcessed(frame);
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
    state.counters["ns_pixel"] = frameNs / pixels;
    state.counters["clear_ns"] = clearNs;
    state.counters["x_clear"] = frameNs / clearNs;
    state.counters["records_high"] = double(TheObjPool.HighWater());
    state.counters["links_high"] = double(TheObjPtrPool.HighWater());
    state.counters["holes_high"] = double(TheHolePool.HighWater());
    state.counters["drops"] = double(TheObjPool.Drops() + TheObjPtrPool.Drops() + TheHolePool.Drops());
}
BENCHMARK(Render)->ArgsProduct({{0, 1, 2, 3}, {0, 2, 4}})->ArgNames({"detail", "view"});
// A fixed number of frames from the start of the path, for counting
// instructions (valgrind --tool=callgrind, see README): the same work on
// every run whatever the machine's load.
BENCHMARK(Render)->Name("RenderCounted")->ArgsProduct({{0, 1, 2, 3}, {0}})->ArgNames({"detail", "view"})->Iterations(200);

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
