// Small compiled maps for the movement and player tests, built with the
// editor core's operations: rooms and walls are made, each sub-map is
// compiled (BSP tree and block map), and a game is started on the map with a
// live player.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editcore/checkerrors.h"
#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "editcore/selection.h"
#include "engine/blockmap/move.h"
#include "engine/classes.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/pictures/sprite.h"

namespace moveworld {

// Whole units to 16.16 and back.
inline int32_t Fx(double units) { return static_cast<int32_t>(units * 65536.0); }
inline double Units(int32_t fixed) { return fixed / 65536.0; }

// A movable thing whose kind the test chooses; it records the messages it
// was sent, then handles them as a decoration does (a hit takes it out of
// its room and cell).
class Mover : public MovableDecor {
public:
    static int Record(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2) {
        auto* m = static_cast<Mover*>(obj);
        m->received.push_back({message, p1});
        if (m->onMessage) m->onMessage(*m, message);
        return Decoration::HandleMessage(obj, message, p1, 0);
    }
    static inline const GameObjBehaviour Table{[](GameObj*, void*) {}, &Mover::Record};

    Mover() : MovableDecor(Table) {}
    int32_t GetKind() const override { return kind; }

    struct Message {
        uint32_t message;
        int32_t p1;
    };
    int32_t kind = -1;
    std::vector<Message> received;
    void (*onMessage)(Mover&, uint32_t) = nullptr;
};

class MoveWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        ResetGameState();
        Selection.Clear();
        MapCheckErrors.Flush(myShouldDelete::Delete);
        map = std::make_unique<GameMap>();
        map->MakeCurrent(0);
        FrameTime = 100;
        ShipInReach = nullptr;
    }
    void TearDown() override {
        if (started) map->StopGame();
        GameMode = 0;
        player.reset();
        Selection.Clear();
        MapCheckErrors.Flush(myShouldDelete::Delete);
        map.reset();
        ResetCurrentLists();
        ResetGameState();
        FrameTime = 0;
    }

    // A room of the current sub-map; walls are added separately.
    static Room* MakeRoom(int32_t floor, int32_t ceiling) { return NewRoom(floor, ceiling); }
    // A wall with the room above it (for a wall along z: the room at smaller
    // x) and the room on its other side.
    static Wall* MakeWall(int32_t x1, int32_t z1, int32_t x2, int32_t z2, Room* above, Room* below,
                          uint32_t flags = 0) {
        Wall* w = NewWall(x1, z1, x2, z2);
        w->SetRoom(Wall::FrontSide, above);
        w->SetRoom(Wall::BackSide, below);
        w->flags |= flags;
        return w;
    }
    // The four walls of an axis-parallel rectangle around one room.
    static void Box(int32_t x0, int32_t z0, int32_t x1, int32_t z1, Room* r) {
        MakeWall(x0, z0, x1, z0, r, nullptr);
        MakeWall(x0, z1, x1, z1, nullptr, r);
        MakeWall(x0, z0, x0, z1, nullptr, r);
        MakeWall(x1, z0, x1, z1, r, nullptr);
    }
    // Sub-map i becomes current for building (a new one when needed).
    void Build(int32_t i) {
        while (map->Count() <= i) map->AddSubMap();
        map->SetCurrentIndex(i);
        map->SelectSubMap(i);
    }
    // Compiles every sub-map, starts the game in sub-map 0 (game mode 1)
    // with the live player at (x, z) on the floor.
    void Start(double px, double pz, int32_t sub = 0) {
        for (int32_t i = 0; i < map->Count(); ++i) {
            map->SelectSubMap(i);
            map->SubMapAt(i).SetModified(true);
            ASSERT_TRUE(Compile(map->SubMapAt(i)));
        }
        map->SetCurrentIndex(sub);
        map->SelectSubMap(sub);
        GameMode = 1;
        map->StartGame();
        started = true;
        player = std::make_unique<Player>();
        player->x = Fx(px);
        player->z = Fx(pz);
        player->subMap = static_cast<uint8_t>(sub);
        player->StartGame(-1);
        player->UpdateCamera();
    }
    // A thing of sub-map `sub` at (x, z) whole units, standing on its floor.
    template <class T = Mover>
    T* Place(double x, double z, uint8_t role, int32_t width = 40, int32_t height = 60, int32_t sub = 0) {
        sprites.push_back(std::make_unique<Sprite>(width, height));
        T* t = new T();
        t->CopyFrom(nullptr, 0);
        t->sprite = sprites.back().get();
        t->role = role;
        t->x = Fx(x);
        t->z = Fx(z);
        t->y = Fx(-10000);
        map->SubMapAt(sub).things.Add(t);
        t->StartGame(sub);
        return t;
    }

    // Two sub-maps side by side, joined by a portal wall along x = 512: a
    // room 0..512 x 0..512 in sub-map 0 and 512..1024 in sub-map 1. The
    // portal wall of sub-map 0 is its walls[3], the east wall of sub-map 1
    // its walls[2].
    struct PortalPair {
        Room *a, *b;
    };
    PortalPair BuildPortalPair() {
        Room* a = MakeRoom(0, 256);
        MakeWall(0, 0, 512, 0, a, nullptr);
        MakeWall(0, 512, 512, 512, nullptr, a);
        MakeWall(0, 0, 0, 512, nullptr, a);
        MakeWall(512, 0, 512, 512, a, nullptr, Wall::PortalMiddle | (1u << 8));
        Build(1);
        Room* b = MakeRoom(0, 256);
        MakeWall(512, 0, 1024, 0, b, nullptr);
        MakeWall(512, 512, 1024, 512, nullptr, b);
        MakeWall(1024, 0, 1024, 512, b, nullptr);
        MakeWall(512, 0, 512, 512, nullptr, b, Wall::PortalMiddle | (0u << 8));
        return {a, b};
    }
    // Two sub-maps stacked, 0..512 square: the room of sub-map 0 (floor 0)
    // looks through its floor into the room of sub-map 1 below (-256..0).
    struct StackedRooms {
        Room *upper, *lower;
    };
    StackedRooms BuildFloorPortal() {
        Room* upper = MakeRoom(0, 256);
        upper->flags |= 2u << 8;  // sub-map 1 + 1
        Box(0, 0, 512, 512, upper);
        Build(1);
        Room* lower = MakeRoom(-256, 0);
        Box(0, 0, 512, 512, lower);
        return {upper, lower};
    }

    std::unique_ptr<GameMap> map;
    std::unique_ptr<Player> player;
    std::vector<std::unique_ptr<Sprite>> sprites;
    bool started = false;
};

}  // namespace moveworld
