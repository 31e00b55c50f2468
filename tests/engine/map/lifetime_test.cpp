// A map destroyed while its game runs (the program ends, or the game window
// opens the next map mid-game): nothing of it may be touched once freed,
// whatever order its parts go in and whichever map is current then (the
// sanitizer build checks the reads), and what outlives it (a live player
// standing in one of its rooms, the moving elevators, the ready events) no
// longer refers to it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/events/eventqueue.h"
#include "engine/objects/elevator.h"
#include "engine/objects/player.h"
#include "support/thingworld.h"

namespace {

class RunningMap : public thingworld::World {
protected:
    RunningMap() { ResetEventQueue(); }
    ~RunningMap() override { ResetEventQueue(); }

    // Sub-map 1 with one room everywhere and a block map of its own, a
    // thing in it, and a moving elevator in sub-map 0: the game's state in
    // every list a running map fills.
    void FillAndStart() {
        AddThing(10, 10);
        AddThing(20, 20);
        AddThing<MovableDecor>(-100, 10);
        Room* r = nullptr;
        Decoration* d = AddSecondSubMap(r);
        SubMap& other = map->SubMapAt(1);
        auto* lift = new MFElevator();
        lift->CopyFrom(nullptr, 0);
        lift->ComputeTravelTime();
        map->SubMapAt(0).rooms.Add(lift);

        map->StartGame();
        map->Broadcast(MapStart, 0, 0);
        ASSERT_NE(Elevators.Find(lift), NotFound);
        ASSERT_EQ(d->room, r);
        ASSERT_EQ(other.blockMap.GetThings(1, 0), d);
        PostEvent(right, CmdLight, 10, 0);
        PostEvent(d, Hit, 5, 0);
        PostEvent(lift, CmdOpen, 0, 0);
    }
};

struct DestroyCase {
    const char* name;
    bool swapped;     // another map was made and made current first
    bool liveInMap;   // a player outside the map stands in a room and a cell
    bool leaveSubMap;  // sub-map 1 selected, sub-map 0's block map published
};

const DestroyCase Cases[] = {
    {"at exit, map current", false, false, false},
    {"at exit, with the live player in it", false, true, false},
    {"at exit, another sub-map selected", false, true, true},
    {"swapped for a new map", true, false, false},
    {"swapped, with the live player in it", true, true, false},
};

TEST_F(RunningMap, DestroyedMidGameTouchesNothingItFreed) {
    for (const DestroyCase& c : Cases) {
        SCOPED_TRACE(c.name);
        NewMap();
        FillAndStart();
        if (HasFatalFailure()) return;

        Player live;
        if (c.liveInMap) {
            live.Place(30 << 16, 30 << 16, 100 << 16, 0);
            live.LinkToBlockMap();
            ASSERT_EQ(live.room, right);
            ASSERT_TRUE(live.InBlockMap());
        }
        if (c.leaveSubMap) {
            map->SelectSubMap(1);
            map->SelectBlockMap(0);
        }
        std::unique_ptr<GameMap> next;
        if (c.swapped) {
            next = std::make_unique<GameMap>();
            next->MakeCurrent(0);
        }
        map.reset();

        EXPECT_EQ(live.room, nullptr);
        EXPECT_FALSE(live.InBlockMap());
        EXPECT_EQ(Elevators.Count(), 0u);
        EXPECT_EQ(ReadyEvents, nullptr);
        EXPECT_EQ(FreeEventBuckets(), EventPoolSize);
        // What is left runs on: a new game, the events of this frame.
        if (next) {
            EXPECT_EQ(CurrentMap, next.get());
            next->StartGame();
            next->StopGame();
        }
        DispatchEvents(ReadyEvents);
    }
}

// The live player can outlive the map it stood in and go after it the
// other way round too: first the player, then the map.
TEST_F(RunningMap, PlayerLeavingBeforeTheMapUnlinksItself) {
    FillAndStart();
    const uint32_t inRoom = right->things.Count();
    const size_t inCells = thingworld::ChainThings(Cells()).size();
    {
        Player live;
        live.Place(30 << 16, 30 << 16, 100 << 16, 0);
        live.LinkToBlockMap();
        ASSERT_EQ(right->things.Find(&live), 0u);
    }
    EXPECT_EQ(right->things.Count(), inRoom);
    EXPECT_EQ(thingworld::ChainThings(Cells()).size(), inCells);
    map.reset();
}

// Only the events to the map's own objects go with it.
TEST_F(RunningMap, EventsToOtherObjectsStay) {
    FillAndStart();
    auto other = std::make_unique<GameMap>();
    Room* kept = AddRoom(other->SubMapAt(0), 0, 256);
    PostEvent(kept, CmdLight, 1, 0);
    map.reset();
    ASSERT_NE(ReadyEvents, nullptr);
    EXPECT_EQ(ReadyEvents->target, kept);
    EXPECT_EQ(ReadyEvents->next, nullptr);
}

}  // namespace
