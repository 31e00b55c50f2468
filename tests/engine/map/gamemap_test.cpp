/*
 * Checks how a GameMap manages its eight sub-map slots and which of them the global Current
 * pointers lead to. The tests build small maps in memory, many from fake objects that log what
 * reaches them, then select, clear, start, stop, broadcast, link and unlink. Work that visits
 * several sub-maps makes each one's lists current in turn. StartGame, StopGame, Broadcast and Link
 * then put the caller's selection back, while Unlink ends on the map's own index, which is why
 * tests select a sub-map first and compare CurrentRooms last.
 */
#include <gtest/gtest.h>

#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/game/clock.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/walleffect.h"
#include "engine/objects/player.h"
#include "engine/pictures/txfile.h"
#include "support/mapfakes.h"

using fakes::FakeRoom;
using fakes::Log;

namespace {

class GameMapTest : public fakes::MapTest {};

// Construction alone publishes the map: no MakeCurrent or SelectSubMap call comes before these
// checks.
TEST_F(GameMapTest, FreshMapHasOneEmptySubMapAndPublishesItself) {
    GameMap map;
    EXPECT_EQ(map.Count(), 1);
    EXPECT_EQ(map.CurrentIndex(), 0);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(map.IsReady());
    EXPECT_FALSE(map.IsModified());
    EXPECT_EQ(CurrentMap, &map);
    EXPECT_EQ(CurrentHooks, &map.hooks);
    EXPECT_EQ(CurrentTextures, &map.Pictures());
    EXPECT_EQ(CurrentPlayer, &map.StartPlayer());
    EXPECT_EQ(map.CurrentSubMap(), &map.SubMapAt(0));
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(0).rooms);
    EXPECT_EQ(CurrentWalls, &map.SubMapAt(0).walls);
    EXPECT_EQ(CurrentBSPTree, &map.SubMapAt(0).tree);
    EXPECT_EQ(CurrentThings, &map.SubMapAt(0).things);
    EXPECT_EQ(CurrentBlockMap, &map.SubMapAt(0).blockMap);
    EXPECT_EQ(CurrentSndMaps, &map.SubMapAt(0).sndMaps);
    EXPECT_EQ(map.hooks.limit, 100u);
    EXPECT_EQ(map.hooks.delta, 10u);
    EXPECT_EQ(MusicFileName, "music\\default.mus");
}

TEST_F(GameMapTest, DestroyedMapLeavesNoCurrentPointerIntoIt) {
    {
        GameMap map;
        map.AddSubMap();
        // The lists now come from sub-map 1 and the block map from sub-map 0, so the destructor
        // has to clear pointers into two different sub-maps.
        map.SelectSubMap(1);
        map.SelectBlockMap(0);
    }
    EXPECT_EQ(CurrentMap, nullptr);
    EXPECT_EQ(CurrentHooks, nullptr);
    EXPECT_EQ(CurrentTextures, nullptr);
    EXPECT_EQ(CurrentPlayer, nullptr);
    EXPECT_EQ(CurrentRooms, nullptr);
    EXPECT_EQ(CurrentWalls, nullptr);
    EXPECT_EQ(CurrentBSPTree, nullptr);
    EXPECT_EQ(CurrentThings, nullptr);
    EXPECT_EQ(CurrentBlockMap, nullptr);
    EXPECT_EQ(CurrentSndMaps, nullptr);
}

// ------------------------------------------------------------------ flags

struct FlagCase {
    const char* name;
    uint32_t start;
    void (*op)(SubMap&);
    uint32_t flags;
    bool empty, modified, ready;
};

TEST_F(GameMapTest, SubMapFlagStates) {
    // The empty bit outranks the others: 5 is not modified and 7 is ready, although their other
    // bits alone would say something else for 5. An edit or a compile clears it, so
    // SetCompiled(true) takes 1 to 2 | 4 = 6. Writing drops only the modified bit, 6 to 2, so a
    // saved sub-map stays compiled. The setters leave unrelated high bits alone, but Clear resets
    // the whole word to 1.
    const FlagCase cases[] = {
        {"new", 1, [](SubMap&) {}, 1, true, false, true},
        {"modified bit on an empty sub-map does not count", 1 | 4, [](SubMap&) {}, 5, true, false, true},
        {"edit makes it non-empty and not ready", 1, [](SubMap& s) { s.SetModified(true); }, 4, false, true, false},
        {"written", 4, [](SubMap& s) { s.SetModified(false); }, 0, false, false, false},
        {"compiled", 4, [](SubMap& s) { s.SetCompiled(true); }, 6, false, true, true},
        {"compile of an empty one marks it modified", 1, [](SubMap& s) { s.SetCompiled(true); }, 6, false, true, true},
        {"geometry edit after compiling", 2, [](SubMap& s) { s.SetCompiled(false); }, 4, false, true, false},
        {"compiled and written", 6, [](SubMap& s) { s.SetModified(false); }, 2, false, false, true},
        {"set empty keeps the rest", 6, [](SubMap& s) { s.SetEmpty(true); }, 7, true, false, true},
        {"clear empty", 7, [](SubMap& s) { s.SetEmpty(false); }, 6, false, true, true},
        {"other bits kept", 0x80000001, [](SubMap& s) { s.SetModified(true); }, 0x80000004, false, true, false},
        {"clear", 0x80000006, [](SubMap& s) { s.Clear(); }, 1, true, false, true},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        SubMap s;
        s.flags = c.start;
        c.op(s);
        EXPECT_EQ(s.flags, c.flags);
        EXPECT_EQ(s.IsEmpty(), c.empty);
        EXPECT_EQ(s.IsModified(), c.modified);
        EXPECT_EQ(s.IsReady(), c.ready);
    }
}

// Tree, block map and sound maps are derived from the geometry, so they go when the sub-map stops
// being compiled. The wall is source data and has to survive.
TEST_F(GameMapTest, UncompilingDropsTreeBlockMapAndSoundMaps) {
    GameMap map;
    SubMap& s = map.SubMapAt(0);
    s.tree.Add(new BSPNode);
    s.tree.root = s.tree[0];
    s.blockMap.width = 3;
    s.blockMap.height = 2;
    s.blockMap.thingHeads.assign(6, nullptr);
    s.sndMaps.Add(new SndMap(4, 0));
    fakes::MapTest::AddWall(map, 0);
    s.SetCompiled(true);
    // Marking the sub-map compiled must keep the tree it already holds; only the change to false
    // drops it.
    EXPECT_EQ(s.tree.Count(), 1u);

    s.SetCompiled(false);
    EXPECT_EQ(s.tree.Count(), 0u);
    EXPECT_EQ(s.tree.root, nullptr);
    EXPECT_EQ(s.blockMap.width, 0);
    EXPECT_EQ(s.blockMap.height, 0);
    EXPECT_EQ(s.sndMaps.Count(), 0u);
    EXPECT_EQ(s.walls.Count(), 1u);
    EXPECT_TRUE(s.IsModified());
    EXPECT_FALSE(s.IsReady());
}

// One edited sub-map is enough to make the whole map non-empty and modified, while being ready
// takes every sub-map in use. Sub-map 0 stays empty here, and an empty one counts as ready, so
// compiling sub-map 1 is enough.
TEST_F(GameMapTest, MapStateFollowsItsSubMapsInUse) {
    GameMap map;
    map.AddSubMap();
    map.SubMapAt(1).SetModified(true);
    EXPECT_FALSE(map.IsEmpty());
    EXPECT_TRUE(map.IsModified());
    EXPECT_FALSE(map.IsReady());
    map.SubMapAt(1).SetCompiled(true);
    EXPECT_TRUE(map.IsReady());
    // A slot not in use does not count.
    map.SubMapAt(5).SetModified(true);
    // Only slots 0 and 1 are in use. Slot 5 still holds an uncompiled edit, so both checks below
    // would fail if it were counted.
    map.SubMapAt(1).SetModified(false);
    EXPECT_FALSE(map.IsModified());
    EXPECT_TRUE(map.IsReady());
}

// -------------------------------------------------------------- selection

TEST_F(GameMapTest, SelectionRangeRule) {
    // The index is the map's stored choice; the selection is the sub-map whose lists are
    // published. currentIndex sets up a starting index and setIndex is the value under test, so a
    // refused setIndex shows as the index staying at currentIndex.
    struct Case {
        int32_t count, currentIndex, setIndex, select, wantIndex, wantSelected;
    };
    // Indices run from 0 to count - 1. In the last row index 7 is accepted, then selecting 8 is
    // out of range and falls back to 7. In the row with setIndex 2 and count 2 the index stays 0,
    // yet selecting 1 still publishes sub-map 1.
    const Case cases[] = {
        {2, 1, 1, 0, 1, 0},     // another sub-map is selected, the index stays
        {2, 1, 1, 5, 1, 1},     // out of range: the current index
        {2, 1, 1, -1, 1, 1},    // -1: the current index
        {2, 0, -1, -1, 0, 0},   // SetCurrentIndex (-1) changes nothing
        {2, 0, 2, 1, 0, 1},     // SetCurrentIndex (count) changes nothing
        {8, 0, 7, 2, 7, 2},
        {8, 0, 7, 8, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " set " << c.setIndex << " select " << c.select);
        GameMap map;
        while (map.Count() < c.count) map.AddSubMap();
        map.SetCurrentIndex(c.currentIndex);
        map.SetCurrentIndex(c.setIndex);
        map.SelectSubMap(c.select);
        EXPECT_EQ(map.CurrentIndex(), c.wantIndex);
        EXPECT_EQ(map.CurrentSubMap(), &map.SubMapAt(c.wantSelected));
        EXPECT_EQ(CurrentRooms, &map.SubMapAt(c.wantSelected).rooms);
        EXPECT_EQ(CurrentBlockMap, &map.SubMapAt(c.wantSelected).blockMap);
    }
}

TEST_F(GameMapTest, SelectBlockMapSwitchesOnlyTheBlockMap) {
    GameMap map;
    map.AddSubMap();
    map.AddSubMap();
    map.SelectBlockMap(2);
    EXPECT_EQ(CurrentBlockMap, &map.SubMapAt(2).blockMap);
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(0).rooms);
    EXPECT_EQ(map.CurrentSubMap(), &map.SubMapAt(0));
    // With three sub-maps, 9 is out of range and falls back to the current index, 0.
    map.SelectBlockMap(9);
    EXPECT_EQ(CurrentBlockMap, &map.SubMapAt(0).blockMap);
}

TEST_F(GameMapTest, SelectionGuardPutsBackWhatItFound) {
    GameMap map;
    map.AddSubMap();
    map.AddSubMap();
    map.SelectSubMap(1);
    map.SelectBlockMap(2);  // a mixed selection, as the collision code leaves it
    {
        // The guard has to remember the pointers themselves and not just an index: lists from
        // sub-map 1 with the block map of sub-map 2 cannot be rebuilt by a single SelectSubMap.
        // The two changes below also take different routes, one through the map and one straight
        // through a sub-map.
        SelectionGuard keep(map);
        map.SelectSubMap(0);
        map.SubMapAt(2).MakeCurrent();
    }
    EXPECT_EQ(map.CurrentSubMap(), &map.SubMapAt(1));
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(1).rooms);
    EXPECT_EQ(CurrentSndMaps, &map.SubMapAt(1).sndMaps);
    EXPECT_EQ(CurrentBlockMap, &map.SubMapAt(2).blockMap);
}

// The restore happens in the guard's destructor, which runs as the exception unwinds the block, so
// no catch is needed at the place of the visit.
TEST_F(GameMapTest, SelectionGuardRestoresWhenTheVisitThrows) {
    GameMap map;
    map.AddSubMap();
    EXPECT_THROW(
        {
            SelectionGuard keep(map);
            map.SelectSubMap(1);
            throw xmsg("visit failed");
        },
        xmsg);
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(0).rooms);
}

TEST_F(GameMapTest, MakeCurrentRepublishesTheMap) {
    GameMap map;
    map.AddSubMap();
    Player live;
    live.UpdateCamera();
    CurrentHooks = nullptr;
    CurrentTextures = nullptr;
    // MakeCurrent has to publish the map-wide pointers, two of them cleared by hand above, as well
    // as the lists of sub-map 1. Publishing a sub-map this way does not move the map's index,
    // which stays 0.
    map.MakeCurrent(1);
    EXPECT_EQ(CurrentHooks, &map.hooks);
    EXPECT_EQ(CurrentTextures, &map.Pictures());
    EXPECT_EQ(CurrentPlayer, &map.StartPlayer());
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(1).rooms);
    EXPECT_EQ(map.CurrentIndex(), 0);
}

// --------------------------------------------------------- sub-map slots

TEST_F(GameMapTest, AddSubMapFillsEightSlotsThenRefuses) {
    GameMap map;
    // AddSubMap has to clear a slot before taking it into use. When the loop reaches i = 3, these
    // flags and the room added next must be gone.
    map.SubMapAt(3).flags = 6;  // leftovers in a slot not in use
    AddRoom(map, 3);
    for (int32_t i = 1; i < 8; ++i) {
        EXPECT_EQ(map.AddSubMap(), i);
        EXPECT_EQ(map.Count(), i + 1);
        EXPECT_TRUE(map.SubMapAt(i).IsEmpty());
        EXPECT_EQ(map.SubMapAt(i).rooms.Count(), 0u);
        // Adding a sub-map does not select it: the published lists remain those of sub-map 0.
        EXPECT_EQ(map.CurrentSubMap(), &map.SubMapAt(0));
        EXPECT_EQ(CurrentRooms, &map.SubMapAt(0).rooms);
    }
    // All eight slots are taken, so the call answers -1 and leaves the count alone.
    EXPECT_EQ(map.AddSubMap(), -1);
    EXPECT_EQ(map.Count(), 8);
}

TEST_F(GameMapTest, FileNewKeepsTheSubMapCountAndIndex) {
    GameMap map;
    map.AddSubMap();
    map.AddSubMap();
    map.SetCurrentIndex(2);
    // -1 selects the current index, which is now 2.
    map.SelectSubMap(-1);
    for (int32_t i = 0; i < 3; ++i) {
        AddRoom(map, i);
        AddWall(map, i);
        AddThing(map, i);
        map.SubMapAt(i).SetCompiled(true);
    }
    // The hook belongs to the map and joins two sub-maps, so clearing the sub-maps alone would not
    // remove it. The shift binds tighter than the |, which puts CmdOpen in the upper 16 bits and
    // Open in the lower.
    AddHook(map, map.SubMapAt(0).rooms[0], 0, map.SubMapAt(1).walls[0], 1, Open | CmdOpen << 16);
    map.StartPlayer().x = 5 << 16;

    map.Clear();
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.CurrentIndex(), 2);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.hooks.Count(), 0u);
    EXPECT_EQ(map.StartPlayer().x, 0);
    EXPECT_EQ(map.StartPlayer().role & 0x80, 0x80);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(map.SubMapAt(i).flags, 1u);
        // Counts are unsigned, so a sum of 0 means that each of the three lists is empty.
        EXPECT_EQ(map.SubMapAt(i).rooms.Count() + map.SubMapAt(i).walls.Count() + map.SubMapAt(i).things.Count(), 0u);
    }
    // Clear keeps index 2 and leaves that sub-map's lists published, now empty.
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(2).rooms);
}

TEST_F(GameMapTest, SubMapCountAfterReadingKeepsIndexInRangeAndDropsOldSlots) {
    GameMap map;
    while (map.Count() < 8) map.AddSubMap();
    for (int32_t i = 0; i < 8; ++i) {
        AddRoom(map, i);
        map.SubMapAt(i).SetModified(true);
    }
    map.SetCurrentIndex(5);
    map.SelectSubMap(-1);

    // The count must lie between 1 and 8. A refused value leaves the old count in place.
    EXPECT_FALSE(map.SetSubMapCount(0));
    EXPECT_FALSE(map.SetSubMapCount(9));
    EXPECT_EQ(map.Count(), 8);

    // Shrinking from 8 to 2 puts index 5 out of range, so it returns to 0 and sub-map 0 is
    // published. Slots 2 to 7 are emptied at once, so their old contents cannot come back when a
    // slot is used again, while slots below the new count keep theirs.
    EXPECT_TRUE(map.SetSubMapCount(2));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.CurrentIndex(), 0);
    EXPECT_EQ(map.CurrentSubMap(), &map.SubMapAt(0));
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(0).rooms);
    for (int32_t i = 2; i < 8; ++i) {
        EXPECT_EQ(map.SubMapAt(i).rooms.Count(), 0u) << i;
        EXPECT_TRUE(map.SubMapAt(i).IsEmpty()) << i;
    }
    EXPECT_EQ(map.SubMapAt(1).rooms.Count(), 1u);
}

// -------------------------------------------- start, stop, broadcast, link

class Starter : public fakes::FakeThing {
public:
    void StartGame(int32_t index) override { started = index; }
    void EndGame() override { ended = true; }
    int32_t started = -1;
    bool ended = false;
};

TEST_F(GameMapTest, StartAndStopVisitEverySubMapAndKeepTheSelection) {
    GameMap map;
    map.AddSubMap();
    map.AddSubMap();
    auto* a = new Starter;
    auto* b = new Starter;
    map.SubMapAt(0).things.Add(a);
    map.SubMapAt(2).things.Add(b);
    map.SubMapAt(2).sndMaps.Add(new SndMap(3, 2));
    // The alert and the block map heads stand for leftovers from an earlier game. StartGame has to
    // wipe both, or things would begin the game in block lists they have not entered.
    map.SubMapAt(2).sndMaps[0]->alerted = 1;
    map.SubMapAt(2).blockMap.thingHeads.assign(4, a);
    // Selects the one sub-map without a Starter, so a visit that left sub-map 0 or 2 current would
    // show.
    map.SelectSubMap(1);

    map.StartGame();
    EXPECT_EQ(a->started, 0);
    EXPECT_EQ(b->started, 2);
    EXPECT_EQ(map.SubMapAt(2).sndMaps[0]->alerted, 0);
    for (Thing* t : map.SubMapAt(2).blockMap.thingHeads) EXPECT_EQ(t, nullptr);
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(1).rooms);

    map.StopGame();
    EXPECT_TRUE(a->ended);
    EXPECT_TRUE(b->ended);
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(1).rooms);
}

// Effects that count their ticks.
struct CountingWallEffect : WallEffect {
    int ticks = 0;
    WallEffect* Tick(StdWall&) override {
        ++ticks;
        return next;
    }
};
struct CountingRoomEffect : RoomEffect {
    int ticks = 0;
    RoomEffect* Tick(Room&) override {
        ++ticks;
        return next;
    }
};

// Drawing may reach the same wall or room several times in a frame, so TickEffects and
// RunOncePerFrame act only on the first call for a given FrameCounter. StartGame has to make them
// forget the last number seen, because the counter repeats from game to game.
TEST_F(GameMapTest, EveryDrawnFrameOfEveryGameRunsTheEffectsOnce) {
    GameMap map;
    auto* room = new Room();
    auto* wall = new StdWall();
    auto* wallTicks = new CountingWallEffect;
    auto* roomTicks = new CountingRoomEffect;
    wall->AddEffect(wallTicks);
    room->AddEffect(roomTicks);
    map.SubMapAt(0).rooms.Add(room);
    map.SubMapAt(0).walls.Add(wall);
    GameMode = 1;
    // Two games of three frames each, the frame counter set back to 0 at
    // the start of each as the game's reset does; each frame draws the wall
    // twice and its room three times.
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        FrameCounter = 0;
        map.StartGame();
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < 2; ++i) wall->TickEffects();
            for (int i = 0; i < 3; ++i) room->RunOncePerFrame();
            ++FrameCounter;
        }
        map.StopGame();
        EXPECT_EQ(wallTicks->ticks, 3 * game);
        EXPECT_EQ(roomTicks->ticks, 3 * game);
    }
    // A game whose first frame carries the number the last game ended on.
    FrameCounter = 2;
    // The last game drew frames 0, 1 and 2, so an object that still remembered 2 would take this
    // frame as already done and skip it. Both totals must go from 6 to 7.
    map.StartGame();
    wall->TickEffects();
    room->RunOncePerFrame();
    EXPECT_EQ(wallTicks->ticks, 7);
    EXPECT_EQ(roomTicks->ticks, 7);
    // GameMode is a global that outlives the test, so it is set back here.
    GameMode = 0;
}

TEST_F(GameMapTest, BroadcastGoesToRoomsWallsThingsPerSubMapWithItsListsCurrent) {
    GameMap map;
    map.AddSubMap();
    // Objects are added as thing, wall, room, the reverse of the expected delivery, so the order
    // checked below cannot come from the order of adding.
    GameObj* t0 = AddThing(map, 0);
    GameObj* w0 = AddWall(map, 0);
    GameObj* r0 = AddRoom(map, 0);
    GameObj* r0b = AddRoom(map, 0);
    GameObj* w1 = AddWall(map, 1);

    map.Broadcast(MapStart, 0, 0);
    EXPECT_TRUE(Log().empty()) << "no message outside play";

    GameMode = 1;
    map.SelectSubMap(1);
    map.Broadcast(MapStart, 7, 9);
    // Stops the test here on a wrong size, since the loop below indexes five entries.
    ASSERT_EQ(Log().size(), 5u);
    const GameObj* order[] = {r0, r0b, w0, t0, w1};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Log()[i].obj, order[i]) << i;
        EXPECT_EQ(Log()[i].message, MapStart);
        EXPECT_EQ(Log()[i].p1, 7);
        EXPECT_EQ(Log()[i].p2, 9);
        // The first four messages go to sub-map 0 and the fifth to sub-map 1. Each must arrive
        // while the receiver's own lists are current, whatever the caller had selected.
        EXPECT_EQ(Log()[i].rooms, &map.SubMapAt(i < 4 ? 0 : 1).rooms);
    }
    // The caller had selected sub-map 1, and the visit must end there.
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(1).rooms);
}

TEST_F(GameMapTest, LinkOrderIsPicturesSubMapsPlayerHooks) {
    GameMap map;
    map.AddSubMap();
    AddThing(map, 0, "t0");
    AddWall(map, 0, "w0");
    AddRoom(map, 0, "r0");
    AddRoom(map, 1, "r1");
    EventHook h;
    // The arguments are the kind of object, the sub-map and the position in that sub-map's list.
    // This source becomes things[0] of sub-map 0, and the target below becomes rooms[0] of sub-map
    // 1.
    h.sourceRef = HookReference(HookKindThing, 0, 0);
    h.targetRef = HookReference(HookKindRoom, 1, 0);
    // Marks the two references as still to be turned into pointers. The second hook does not set
    // it, so Link keeps the source pointer it was given.
    h.refsPending = true;
    map.hooks.Add(h);
    EventHook made;  // made in memory: linking leaves it alone
    made.source = map.SubMapAt(1).rooms[0];
    map.hooks.Add(made);
    map.SelectSubMap(1);

    map.Link();
    // Each sub-map is finished before the next begins, with rooms first, then walls, then things.
    // Objects were added in another order, so the names show the order of the visit.
    EXPECT_EQ(fakes::Links(), (std::vector<std::string>{"r0", "w0", "t0", "r1"}));
    EXPECT_EQ(map.hooks[0].source, map.SubMapAt(0).things[0]);
    EXPECT_EQ(map.hooks[0].target, map.SubMapAt(1).rooms[0]);
    EXPECT_EQ(map.hooks[1].source, map.SubMapAt(1).rooms[0]);
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(1).rooms);
    // With the thing gone, its stored reference no longer names an object. Link must not resolve
    // references a second time, as positions in the lists may have changed since the first.
    map.SubMapAt(0).things.DetachAt(0, myShouldDelete::Delete);
    map.Link();  // a second link changes no hook
    EXPECT_EQ(map.hooks[0].target, map.SubMapAt(1).rooms[0]);
}

// Notes which room list was current at the moment of the call. A null seen means that Unlink was
// never reached.
class Unlinker : public fakes::FakeRoom {
public:
    void Unlink() override { seen = CurrentRooms; }
    RoomFile* seen = nullptr;
};

TEST_F(GameMapTest, UnlinkRepublishesTheMapAndUnlinksEachSubMapInItsLists) {
    GameMap map;
    map.AddSubMap();
    map.SetCurrentIndex(1);
    auto* u = new Unlinker;
    map.SubMapAt(0).rooms.Add(u);
    // The selection, 0, differs from the map's index, 1, so the last check can tell which of the
    // two Unlink ends on.
    map.SelectSubMap(0);
    CurrentHooks = nullptr;

    map.Unlink();
    EXPECT_EQ(u->seen, &map.SubMapAt(0).rooms);
    EXPECT_EQ(CurrentHooks, &map.hooks);
    EXPECT_EQ(CurrentRooms, &map.SubMapAt(1).rooms) << "the map's own selection after MakeCurrent (-1)";
}

// Records carry the class id and version in their headers; a tree record, for one, starts with
// 0x6488 and a version byte, and a wrong id is refused on reading. Changing a number here
// therefore affects whether existing map files can be read.
TEST_F(GameMapTest, RegisteredRecords) {
    struct Case {
        const char* name;
        uint8_t version;
    };
    const Case cases[] = {{"GameMap", 1},    {"SubMap", 1},   {"HookVector", 0}, {"EventHook", 1},
                          {"EventHandler", 0}, {"GameObj", 0}, {"WallFile", 0},   {"RoomFile", 0},
                          {"ThingFile", 0},  {"BlockMap", 0}, {"BSPTree", 0},    {"BSPNode", 0},
                          {"SndMaps", 0},    {"SndMap", 0},   {"Player", 1},     {"Thing", 2},
                          {"Room", 2},       {"Wall", 0}};
    for (const Case& c : cases) {
        const StreamableClass* cls = ClassRegistry::FindByName(c.name);
        // A class that is not registered is found as null, so the test has to stop before reading
        // its version.
        ASSERT_NE(cls, nullptr) << c.name;
        EXPECT_EQ(cls->version, c.version) << c.name;
    }
    EXPECT_EQ(ClassRegistry::FindByName("GameMap")->id, 0x4B4Du);
    EXPECT_EQ(ClassRegistry::FindByName("SubMap")->id, 0xB89Cu);
    EXPECT_EQ(ClassRegistry::FindByName("Room")->id, 0x1658u);
    EXPECT_EQ(ClassRegistry::FindByName("BSPNode")->id, 0xA64Fu);
    EXPECT_EQ(ClassRegistry::FindByName("BSPTree")->id, 0x6488u);
}

}  // namespace
