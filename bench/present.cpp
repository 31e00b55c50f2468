// Showing the frame: the 320 x 240 indexed frame converted through the
// display palette and scaled nearest-neighbour to a 640 x 480 and a
// 1280 x 960 window, and a whole game tick of the game window on a demo map
// (input, frame, present into the window's frame sink) with the 640 x 480
// scaling after it, as one tick costs on screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "datakit/datakit.h"
#include "editor/app/gamedata.h"
#include "editor/game/gamewindow.h"
#include "engine/classes.h"
#include "engine/game/gamestate.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "foundation/frame.h"
#include "platform/keystate.h"
#include "platform/qt/qtframesink.h"

namespace {

void Present(benchmark::State& state) {
    QtFrameSink sink;
    std::vector<uint8_t> pixels(FrameSink::PixelBytes), rgb(FrameSink::PaletteBytes);
    std::mt19937 random(7);
    for (uint8_t& p : pixels) p = uint8_t(random());
    for (uint8_t& c : rgb) c = uint8_t(random());
    const QSize size(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        sink.Present(pixels.data(), rgb.data());
        benchmark::DoNotOptimize(sink.Scaled(size).constBits());
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}
BENCHMARK(Present)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMicrosecond);

struct TickWorld {
    std::filesystem::path dir;
    GameWindow* window = nullptr;

    TickWorld() {
        static int argc = 1;
        static char name[] = "bench_present";
        static char* argv[] = {name, nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        new QApplication(argc, argv);
        RegisterAllClasses();
        dir = std::filesystem::temp_directory_path() / ("wr-bench-present-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        datakit::WriteDataSet(datakit::Output(dir.string()));
        std::filesystem::current_path(dir);
        InitGameData();
        TheGameMap().LoadFile("maps/demo1.map");
        GameMode = 2;  // the world does not advance: every tick draws the same view
        LivePlayer().CopyStart(TheGameMap().StartPlayer(), true);
        window = new GameWindow(nullptr, nullptr);
        window->Start();
        window->Tick().Tick();
    }
    ~TickWorld() {
        delete window;
        FreeGameData();
        std::error_code ec;
        std::filesystem::current_path(dir.parent_path(), ec);
        std::filesystem::remove_all(dir, ec);
    }
};

void GameTickAndPresent(benchmark::State& state) {
    static TickWorld world;
    for (auto _ : state) {
        world.window->Tick().Tick();
        benchmark::DoNotOptimize(FrameDib().Scaled(QSize(640, 480)).constBits());
    }
    state.counters["presented"] = FrameDib().Presented();
}
BENCHMARK(GameTickAndPresent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
