// A map for the thing and elevator tests: one GameMap whose sub-map 0 has two
// rooms side by side (x < 0 and x >= 0, both within 1000 units of the
// origin), a BSP tree that locates them, an 8 x 8 block map from -1024, a
// sprite in the picture list, a recording sound player and game mode 1.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/classes.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/map/bsptree.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/elevator.h"
#include "engine/objects/room.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "support/recordingsounds.h"

namespace thingworld {

// Stands for a compiled tree: left of x = 0 the first room, right of it the
// second, nothing beyond 1000 units from the origin.
class TwoRooms : public BSPNode {
public:
    TwoRooms(Room* l, Room* r) : left(l), right(r) {}
    Room* Locate(int32_t x, int32_t z) const override {
        if (std::abs(x) > 1000 || std::abs(z) > 1000) return nullptr;
        return x < 0 ? left : right;
    }
    Room* left;
    Room* right;
};

// Every block-map chain of a sub-map walks both ways consistently; returns
// the things found, head first per cell, cells in index order.
inline std::vector<Decoration*> ChainThings(BlockMap& bm) {
    std::vector<Decoration*> all;
    for (int32_t cz = 0; cz < bm.height; ++cz)
        for (int32_t cx = 0; cx < bm.width; ++cx) {
            Decoration* prev = nullptr;
            for (auto* d = static_cast<Decoration*>(bm.GetThings(cx, cz)); d; d = d->nextInCell) {
                EXPECT_EQ(d->prevInCell, prev);
                EXPECT_EQ(d->cellX, cx);
                EXPECT_EQ(d->cellZ, cz);
                all.push_back(d);
                prev = d;
                if (all.size() > 10000) {
                    ADD_FAILURE() << "chain loops";
                    return all;
                }
            }
        }
    return all;
}

class World : public ::testing::Test {
protected:
    World() {
        RegisterAllClasses();
        ResetGameState();
        ResetCurrentLists();
        NewMap();
        InstallSoundEffects(&sounds);
        GameMode = 1;
        GameClock = 10;
        Elevators.Clear();
    }
    ~World() override {
        Elevators.Clear();
        InstallSoundEffects(nullptr);
        map.reset();
        ResetCurrentLists();
        ResetGameState();
        GameClock = 0;
    }

    // The map described above, in place of the one there was.
    void NewMap() {
        map = std::make_unique<GameMap>();
        SubMap& s = map->SubMapAt(0);
        left = AddRoom(s, 0, 256);
        right = AddRoom(s, 0, 256);
        s.tree.Add(new TwoRooms(left, right));
        s.tree.root = s.tree[0];
        s.blockMap.Allocate(8, 8, -1024, -1024);
        sprite = new Sprite(20, 60);
        spriteIndex = static_cast<uint16_t>(map->Pictures().Add("thing.spt", sprite));
        map->MakeCurrent(0);
    }

    static Room* AddRoom(SubMap& s, int32_t floor, int32_t ceiling) {
        Room* r = new Room();
        r->CopyFrom(nullptr, 0);
        r->floorHeight = floor;
        r->ceilingHeight = ceiling;
        s.rooms.Add(r);
        return r;
    }

    // A decoration (or movable one) of sub-map 0 at whole units (x, z, y).
    template <class T = Decoration>
    T* AddThing(int32_t x, int32_t z, int32_t y = 100) {
        T* t = new T();
        t->CopyFrom(nullptr, 0);
        t->sprite = sprite;
        t->role = 3;
        t->x = x << 16;
        t->z = z << 16;
        t->y = y << 16;
        map->SubMapAt(0).things.Add(t);
        return t;
    }

    BlockMap& Cells() { return map->SubMapAt(0).blockMap; }

    // Sub-map 1, added: one room everywhere (returned in room), a 2 x 2
    // block map from the origin and a decoration at (300, 10), returned.
    Decoration* AddSecondSubMap(Room*& room) {
        EXPECT_EQ(map->AddSubMap(), 1);
        SubMap& other = map->SubMapAt(1);
        room = AddRoom(other, 0, 256);
        other.tree.Add(new TwoRooms(room, room));
        other.tree.root = other.tree[0];
        other.blockMap.Allocate(2, 2, 0, 0);
        auto* d = new Decoration();
        d->CopyFrom(nullptr, 0);
        d->x = 300 << 16;
        d->z = 10 << 16;
        other.things.Add(d);
        return d;
    }

    std::unique_ptr<GameMap> map;
    Room* left = nullptr;
    Room* right = nullptr;
    Sprite* sprite = nullptr;
    uint16_t spriteIndex = 0;
    RecordingSounds sounds;
};

}  // namespace thingworld
