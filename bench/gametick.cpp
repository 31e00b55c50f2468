// Whole game ticks as the game window runs them: the input step with the
// player walking and turning, the projectiles, explosions, elevators and the
// panel, and the frame drawn at detail 0 into a null frame sink. On each demo
// map and on a generated map of 3,960 walls (a grid of rooms of varying
// heights cut along their diagonals), without and with 100 walking robots.
// Reported as ticks per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/editcore/mapgen.h"
#include "../tests/support/headlessgame.h"
#include "datakit/datakit.h"
#include "datakit/maps.h"
#include "editcore/mapedit.h"
#include "engine/combat/ai.h"
#include "engine/classes.h"
#include "engine/game/display.h"
#include "engine/map/current.h"
#include "engine/objects/player.h"
#include "engine/objects/walker.h"
#include "engine/pictures/image.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "foundation/font.h"

namespace {

namespace K = KeyState::Keys;

// The data set, written once for the run.
const std::string& DataSet() {
    static std::string dir;
    if (dir.empty()) {
        dir = (std::filesystem::temp_directory_path() / ("wr-bench-gametick-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        RegisterAllClasses();
        datakit::WriteDataSet(datakit::Output(dir));
        TexturesDirectory = dir + "/textures/";
        LoadFont(dir + "/" + datakit::FontFile);
        std::atexit([] { std::filesystem::remove_all(dir); });
    }
    return dir;
}

std::unique_ptr<Image> Pattern(int32_t w, int32_t h, uint8_t base) {
    auto img = std::make_unique<Image>(w, h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) img->At(x, y) = uint8_t(base + ((x ^ y) & 31));
    img->repColour = base;
    return img;
}

// Walks forward while turning, so the view sweeps the map and the player
// runs into walls now and then; fires every so often.
void Steer(HeadlessGame& game, int64_t tick) {
    const int64_t t = tick % 400;
    if (t == 0) {
        game.keys.ReleaseAll();
        game.keys.Press({K::Up, K::Right});
    } else if (t == 200) {
        game.keys.ReleaseAll();
        game.keys.Press({K::Up, K::Left, K::LeftCtrl});
    } else if (t == 210) {
        game.keys.Release(K::LeftCtrl);
    }
}

void Play(benchmark::State& state, GameMap& map) {
    HeadlessGame game(map);
    Detail = 0;
    game.Start();
    // The actors hunt and shoot, but the player does not die of it.
    DamageOn = 0;
    int64_t tick = 0;
    for (auto _ : state) {
        Steer(game, tick++);
        game.Tick();
    }
    state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    double walls = 0;
    for (int32_t i = 0; i < map.Count(); ++i) walls += double(map.SubMapAt(i).walls.Count());
    state.counters["walls"] = walls;
    state.counters["actors"] = double(AI::List().Count());
    game.Stop();
}

void DemoMap(benchmark::State& state) {
    const std::string& dir = DataSet();
    GameMap map;
    map.LoadFile(dir + "/maps/" + datakit::DemoMaps[state.range(0)]);
    Play(state, map);
}

void GeneratedMap(benchmark::State& state) {
    DataSet();
    static std::unique_ptr<Image> wall = Pattern(64, 128, 40), floor = Pattern(64, 64, 80),
                                  ceiling = Pattern(32, 32, 120);
    GameMap map;
    map.MakeCurrent(0);
    // 36 x 36 cells of 200 units, each cut in two: 3,960 walls.
    std::vector<mapgen::Probe> probes = mapgen::Grid(36, 200, true, -3600, -3600);
    for (size_t i = 0; i < probes.size(); ++i) {
        Room* r = probes[i].room;
        r->floorHeight = int32_t(i % 3) * 8;
        r->ceilingHeight = 128 + int32_t(i % 4) * 16;
        r->floorTexture = floor.get();
        r->ceilingTexture = ceiling.get();
        r->light = int32_t(i % 5);
    }
    for (uint32_t i = 0; i < CurrentWalls->Count(); ++i) {
        auto* w = static_cast<StdWall*>((*CurrentWalls)[i]);
        w->lower = w->upper = wall.get();
        const bool oneSided = !w->front || !w->back;
        w->middle = oneSided ? wall.get() : nullptr;
        if (oneSided)
            w->flags |= Wall::DrawMiddle;
        else
            w->flags &= ~uint32_t(Wall::DrawMiddle);
    }
    SubMap& s = map.SubMapAt(0);
    s.SetModified(true);
    Compile(s);
    // Walking robots awake from the start, spread over the grid.
    static std::unique_ptr<Sprite> robot = LoadSprite("system\\weapons\\robot.anm");
    std::srand(7);
    for (int64_t i = 0; i < state.range(0); ++i) {
        const mapgen::Probe& p = probes[static_cast<size_t>(std::rand()) % probes.size()];
        auto* w = new Walker();
        w->CopyFrom(nullptr, 0);
        w->sprite = robot.get();
        w->options |= AiAnim::ActiveFromStart;
        w->x = p.x << 16;
        w->z = p.z << 16;
        w->heading = std::rand() & 1023;
        s.things.Add(w);
    }
    Player& start = map.StartPlayer();
    start.x = probes[probes.size() / 2].x << 16;
    start.z = probes[probes.size() / 2].z << 16;
    start.y = 20 << 16;
    Play(state, map);
}

}  // namespace

BENCHMARK(DemoMap)->DenseRange(0, int(std::size(datakit::DemoMaps)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(GeneratedMap)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
