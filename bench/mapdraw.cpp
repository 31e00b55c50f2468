// One full redraw of the map window on a generated map of 10,000 walls and
// 2,000 things in a 1024 x 768 window, with the view fitted to the map and
// at zoom 0 (a part of the map at one pixel per unit). Dragging redraws the
// whole view on every button-up, so one redraw should stay under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "editcore/newobj.h"
#include "editor/app/gamedata.h"
#include "editor/mapview/mapwindow.h"
#include "engine/classes.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

namespace {

MapWindow& World() {
    static MapWindow* window = [] {
        static int argc = 1;
        static char name[] = "bench_mapdraw";
        static char* argv[] = {name, nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new QApplication(argc, argv);
        RegisterAllClasses();
        GameMap& map = TheGameMap();
        map.MakeCurrent(0);
        // 50 x 50 cells of 256 units with four walls each: 10,000 walls.
        for (int i = 0; i < 50; ++i)
            for (int j = 0; j < 50; ++j) {
                const int x = i * 300 - 7500, z = j * 300 - 7500;
                NewWall(x, z, x + 256, z);
                NewWall(x + 256, z, x + 256, z + 256);
                NewWall(x, z + 256, x + 256, z + 256);
                NewWall(x, z, x, z + 256);
                if ((i * 50 + j) % 5 < 4) NewThing(x + 128, z + 128);
            }
        auto* w = new MapWindow;
        w->resize(1024, 768);
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return *window;
}

void DrawMap(benchmark::State& state) {
    MapWindow& w = World();
    if (state.range(0))
        w.ZoomToFit();
    else
        w.SetZoom(0, true);
    for (auto _ : state) {
        w.DrawMap();
        benchmark::DoNotOptimize(w.CanvasImage().constBits());
    }
    state.counters["walls"] = double(CurrentWalls->Count());
    state.counters["things"] = double(CurrentThings->Count());
    state.SetLabel(state.range(0) ? "zoom fit " + std::to_string(w.View().Zoom()) : "zoom 0");
}
BENCHMARK(DrawMap)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
