// Shots and explosions in a game tick: 200 actors each firing a traced
// bullet at the player across a grid of rooms joined by open walls, the
// player firing rockets, and the projectile and explosion lists stepped, as
// the tick runs them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "engine/classes.h"
#include "engine/combat/explosions.h"
#include "engine/combat/shoot.h"
#include "engine/combat/shottrace.h"
#include "engine/events/eventqueue.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/game/random.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/pictures/sprite.h"
#include "engine/render/camera.h"
#include "foundation/fixed.h"

namespace {

// An actor that takes its hits without leaving.
class Stander : public MovableDecor {
public:
    static int Ignore(GameObj*, uint32_t, MsgParam1, MsgParam2) { return 0; }
    // The pair is a function that does nothing and a handler that answers 0 to every message, so
    // no message changes a Stander.
    static inline const GameObjBehaviour Table{[](GameObj*, void*) {}, &Ignore};
    Stander() : MovableDecor(Table) {}
};

struct World {
    static constexpr int32_t Side = 8;  // rooms along each axis
    static constexpr int32_t RoomSize = 512;

    World() {
        RegisterAllClasses();
        ResetGameState();
        map = std::make_unique<GameMap>();
        map->MakeCurrent(0);
        std::vector<Room*> rooms;
        for (int32_t i = 0; i < Side * Side; ++i) rooms.push_back(NewRoom(0, 256));
        // Outside the grid there is no room, so a wall on the outer edge gets null on that side.
        // Inside, at(3, 2) is rooms[2 * 8 + 3].
        auto at = [&](int32_t x, int32_t z) -> Room* {
            return x < 0 || z < 0 || x >= Side || z >= Side ? nullptr : rooms[static_cast<size_t>(z * Side + x)];
        };
        auto wall = [&](int32_t x1, int32_t z1, int32_t x2, int32_t z2, Room* front, Room* back) {
            Wall* w = NewWall(x1, z1, x2, z2);
            w->SetRoom(Wall::FrontSide, front);
            w->SetRoom(Wall::BackSide, back);
        };
        for (int32_t z = 0; z <= Side; ++z)
            for (int32_t x = 0; x < Side; ++x)
                wall(x * RoomSize, z * RoomSize, (x + 1) * RoomSize, z * RoomSize, at(x, z), at(x, z - 1));
        // Front and back swap against the loop above because these walls run along z: the front
        // stays on the same hand of the direction from first to second point. The two loops make 2
        // * 9 * 8 = 144 walls.
        for (int32_t x = 0; x <= Side; ++x)
            for (int32_t z = 0; z < Side; ++z)
                wall(x * RoomSize, z * RoomSize, x * RoomSize, (z + 1) * RoomSize, at(x - 1, z), at(x, z));
        map->SubMapAt(0).SetModified(true);
        if (!Compile(map->SubMapAt(0))) std::abort();
        GameMode = 1;
        DamageOn = 0;
        map->StartGame();
        player = std::make_unique<Player>();
        player->x = 2048 << 16;
        player->z = 2048 << 16;
        player->StartGame(-1);
        player->UpdateCamera();
        sprite = std::make_unique<Sprite>(40, 60);
        SeedGameRandom(7);
        for (int i = 0; i < 200; ++i) {
            auto* a = new Stander();
            a->CopyFrom(nullptr, 0);
            a->sprite = sprite.get();
            a->role = Thing::Actor;
            // The remainder keeps both coordinates between 64 and 4031, inside the grid of 4096
            // units. For i = 11, x is 64 + 4279 % 3968 = 375 and z is 64 + 6941 % 3968 = 3037.
            a->x = (64 + (i * 389) % 3968) << 16;
            a->z = (64 + (i * 631) % 3968) << 16;
            a->y = 30 << 16;
            map->SubMapAt(0).things.Add(a);
            // The map was started before this actor was added, so the actor is started by itself.
            a->StartGame(0);
            actors.push_back(a);
        }
        StartCombat();
        FrameTime = 20;
    }
    ~World() {
        // Combat stops while the player and map still exist. The map is reset by hand because
        // members die in reverse order, which would free the sprite lent to the actors before the
        // map.
        StopCombat();
        player.reset();
        map->StopGame();
        map.reset();
        ResetCurrentLists();
        ResetGameState();
    }

    void Tick() {
        for (Stander* a : actors) {
            // The random term, -32 to 31 for a non-negative GameRand(), scatters the shots about
            // the player, and the mask wraps a heading that leaves the circle.
            a->heading = (Atan2((player->x - a->x) >> 16, (player->z - a->z) >> 16) + GameRand() % 64 - 32) & AngleMask;
            Shoot::FireFrom(ShotKind::Pistol, a);
        }
        player->heading = (player->heading + 37) & AngleMask;
        player->UpdateCamera();
        Shoot::Fire(ShotKind::RocketLauncher);
        Shoot::Update();
        Explosions::Update();
        DispatchEvents(ReadyEvents);
    }

    std::unique_ptr<GameMap> map;
    std::unique_ptr<Player> player;
    std::unique_ptr<Sprite> sprite;
    std::vector<Stander*> actors;
};

void BM_CombatTick(benchmark::State& state) {
    World w;
    // Fill the lists to their steady size first.
    for (int i = 0; i < 50; ++i) w.Tick();
    for (auto _ : state) w.Tick();
    state.counters["projectiles"] = static_cast<double>(Shoot::List().Count());
    state.counters["explosions"] = static_cast<double>(Explosions::List().Count());
}
BENCHMARK(BM_CombatTick)->Unit(benchmark::kMillisecond);

void BM_TraceShot(benchmark::State& state) {
    World w;
    size_t i = 0;
    for (auto _ : state) {
        Stander* a = w.actors[i++ % w.actors.size()];
        // i has already gone up, so actor 0 first traces at its heading plus 13. It returns 200
        // shots later with i = 201 and a turn of 2613, masked, and so along another line.
        benchmark::DoNotOptimize(TraceShot(a, (a->heading + static_cast<int32_t>(i) * 13) & AngleMask, 0));
    }
}
BENCHMARK(BM_TraceShot);

}  // namespace

BENCHMARK_MAIN();
