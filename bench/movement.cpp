// Movement cost on a generated map of several thousand walls (a grid of
// square rooms cut along their diagonals): one generic move of an actor, and
// the movement of a whole tick (the player and 200 actors) over 1,000 ticks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/editcore/mapgen.h"
#include "editcore/mapedit.h"
#include "engine/blockmap/move.h"
#include "engine/classes.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/pictures/sprite.h"
#include "foundation/fixed.h"

namespace {

class Actor : public MovableDecor {
public:
    Actor() : MovableDecor(MovableDecor::Behaviour) {}
};

struct World {
    std::unique_ptr<GameMap> map;
    std::unique_ptr<Player> player;
    // The actors borrow a pointer to this. Members die in reverse order, so body would go before
    // map; the destructor therefore resets map itself while body is still alive.
    Sprite body{40, 60};
    std::vector<Actor*> actors;
    size_t walls = 0;

    World() {
        RegisterAllClasses();
        ResetGameState();
        map = std::make_unique<GameMap>();
        map->MakeCurrent(0);
        // 36 x 36 cells of 200 units, each cut in two: 3,960 walls.
        const std::vector<mapgen::Probe> probes = mapgen::Grid(36, 200, true, -3600, -3600);
        SubMap& s = map->SubMapAt(0);
        s.SetModified(true);
        Compile(s);
        walls = s.walls.Count();
        GameMode = 1;
        map->StartGame();
        // The fixed seed gives both benchmarks the same placing. Draws may repeat, so actors can
        // share a probe.
        std::srand(7);
        for (int i = 0; i < 200; ++i) {
            const mapgen::Probe& p = probes[static_cast<size_t>(std::rand()) % probes.size()];
            auto* a = new Actor();
            a->CopyFrom(nullptr, 0);
            a->sprite = &body;
            a->role = Thing::Actor;
            a->x = p.x << 16;
            a->z = p.z << 16;
            a->y = -10000 << 16;
            a->heading = std::rand() & AngleMask;
            s.things.Add(a);
            // map->StartGame() ran before this actor existed, so it is started here.
            a->StartGame(0);
            actors.push_back(a);
        }
        player = std::make_unique<Player>();
        player->x = probes[0].x << 16;
        player->z = probes[0].z << 16;
        player->StartGame(-1);
        player->UpdateCamera();
        FrameTime = 20;
    }
    ~World() {
        map->StopGame();
        player.reset();
        map.reset();
        // Another World may be built in the same process, so the current lists are reset once the
        // map is gone.
        ResetCurrentLists();
        GameMode = 0;
    }

    void MovePlayer(int tick) {
        // Every 50th tick, tick 0 included, turns by 97 and the others by 3: 97 + 49 * 3 = 244 per
        // 50 ticks, before the mask wraps it.
        player->heading = (player->heading + (tick % 50 == 0 ? 97 : 3)) & AngleMask;
        // With FrameTime 20 the step is 620. Dividing by 128 only after the table product keeps
        // the fraction, as 620 / 128 alone would be cut from 4.84 to 4. The 64-bit type gives that
        // product room.
        const int64_t step = int64_t(FrameTime) * 31;
        BMapMovePlayer(player.get(), player->x + static_cast<int32_t>(CosTable[player->heading] * step / 128),
                       player->z + static_cast<int32_t>(SinTable[player->heading] * step / 128), player->y, 10);
    }
};

void BM_BMapMove(benchmark::State& state) {
    World w;
    size_t i = 0;
    for (auto _ : state) {
        // One actor is moved per iteration, in turn, so the time averages over their places on the
        // map.
        benchmark::DoNotOptimize(BMapMove(w.actors[i], 7));
        i = (i + 1) % w.actors.size();
    }
    state.counters["walls"] = static_cast<double>(w.walls);
}

void BM_TickMovement(benchmark::State& state) {
    World w;
    int tick = 0;
    for (auto _ : state) {
        w.MovePlayer(tick++);
        for (Actor* a : w.actors) benchmark::DoNotOptimize(BMapMoveActor(a, 5));
    }
    state.counters["walls"] = static_cast<double>(w.walls);
    state.counters["movers"] = static_cast<double>(w.actors.size() + 1);
}

}  // namespace

BENCHMARK(BM_BMapMove)->Unit(benchmark::kMicrosecond);
// The player's turns follow the tick number, so a fixed count gives each run the same series of
// turns.
BENCHMARK(BM_TickMovement)->Iterations(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
