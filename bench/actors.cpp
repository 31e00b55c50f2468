// The actors' part of a game tick: the AI scheduler with 200 awake actors
// (walkers, turrets and ships, a third each) on a compiled grid of rooms,
// hunting, aiming and firing at the player, then the projectiles and
// explosions their shots make. No frame is drawn. Reported as ticks per
// second; the goal is well under 2 ms a tick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/editcore/mapgen.h"
#include "editcore/mapedit.h"
#include "engine/classes.h"
#include "engine/combat/ai.h"
#include "engine/combat/explosions.h"
#include "engine/combat/shoot.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/game/random.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/cannon.h"
#include "engine/objects/flyers.h"
#include "engine/objects/player.h"
#include "engine/objects/walker.h"
#include "engine/pictures/sprite.h"

namespace {

void AwakeActors(benchmark::State& state) {
    RegisterAllClasses();
    InstallActors();
    SeedGameRandom(7);
    static Sprite body(40, 64);
    for (Sprite*& a : Explosions::animations) a = &body;
    for (Sprite** sp : {&Shoot::sprites.laser, &Shoot::sprites.fireball, &Shoot::sprites.shipLaser,
                        &Shoot::sprites.shipRocket, &Shoot::sprites.missile})
        *sp = &body;
    GameMap map;
    map.MakeCurrent(0);
    // 12 x 12 cells of 200 units, each cut in two.
    std::vector<mapgen::Probe> probes = mapgen::Grid(12, 200, true, -1200, -1200);
    SubMap& s = map.SubMapAt(0);
    s.SetModified(true);
    Compile(s);
    std::srand(11);
    for (int64_t i = 0; i < state.range(0); ++i) {
        const mapgen::Probe& p = probes[static_cast<size_t>(std::rand()) % probes.size()];
        AiAnim* a = i % 3 == 0 ? static_cast<AiAnim*>(new Walker())
                    : i % 3 == 1 ? static_cast<AiAnim*>(new Cannon())
                                 : static_cast<AiAnim*>(new Ship());
        a->CopyFrom(nullptr, 0);
        a->sprite = &body;
        a->role = Thing::Actor;
        a->options = AiAnim::ActiveFromStart | AiAnim::Deaf;
        a->level = uint8_t(i % 2);
        a->x = p.x << 16;
        a->z = p.z << 16;
        a->y = 60 << 16;
        a->heading = std::rand() & 1023;
        s.things.Add(a);
    }
    GameMode = 1;
    DamageOn = 0;
    map.StartGame();
    Player player;
    player.x = probes[probes.size() / 2].x << 16;
    player.z = probes[probes.size() / 2].z << 16;
    player.StartGame(-1);
    player.UpdateCamera();
    player.room->light = 64;  // bright: every actor may see the player
    FrameTime = 50;
    for (auto _ : state) {
        ++FrameCounter;
        GameClock += 50;
        AI::Update();
        Shoot::Update();
        Explosions::Update();
    }
    state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["actors"] = double(AI::List().Count());
    state.counters["projectiles"] = double(Shoot::List().Count());
    Shoot::Clear();
    Explosions::Clear();
    DecorList::Clear();
    AI::Flush();
    map.StopGame();
    CurrentPlayer = nullptr;
    GameMode = 0;
}

}  // namespace

BENCHMARK(AwakeActors)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
