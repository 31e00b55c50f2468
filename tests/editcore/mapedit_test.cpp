/*
 * Covers the edits that change which objects a map holds, and the compile step that follows them.
 * Deleting or replacing an object has to reach the other places that point at it, such as hooks,
 * check findings, the selection and wall sides, so the tests fill these first and inspect them
 * afterwards. Compile builds a sub-map's tree, block map and sound maps and marks it ready, and a
 * deletion takes that mark away. Work on another sub-map must leave the current selection as it
 * was.
 */
#include "editcore/mapedit.h"
#include "editcore/editworld.h"
#include "engine/objects/decoration.h"
#include "engine/pictures/txload.h"

namespace {

using MapEditTest = EditWorld;

EventHook Hook(GameObj* s, GameObj* t, uint32_t event) {
    EventHook h;
    h.source = s;
    h.target = t;
    h.event = event;
    return h;
}

TEST_F(MapEditTest, DeleteTakesHooksFindingsAndSelectionWithIt) {
    Wall* sw = NewWall(0, 0, 100, 0);
    Wall* other = NewWall(0, 100, 100, 100);
    Room* r = NewRoom(0, 128);
    // sw is the source of hooks 1 and 3 and the target of hook 4, so only events 2 and 5 survive,
    // still in order.
    map->hooks.Add(Hook(sw, r, 1));
    map->hooks.Add(Hook(other, r, 2));
    map->hooks.Add(Hook(sw, other, 3));
    map->hooks.Add(Hook(r, sw, 4));
    map->hooks.Add(Hook(r, other, 5));
    MapCheckErrors.AddError(sw, 1, nullptr);
    // This entry belongs to the surviving wall but names sw, so it goes as a whole together with
    // sw's own. Only the entry of r is left.
    MapCheckErrors.AddError(other, 5, sw);
    MapCheckErrors.AddError(r, 0, nullptr);
    Selection.AddUnique(sw, 3, 0);
    Sub().SetCompiled(true);

    DeleteObject(*map, sw);
    ASSERT_EQ(map->hooks.Count(), 2u);
    EXPECT_EQ(map->hooks[0].event, 2u);
    EXPECT_EQ(map->hooks[1].event, 5u);
    ASSERT_EQ(MapCheckErrors.Count(), 1u);
    EXPECT_EQ(MapCheckErrors.ObjectAt(0), r);
    EXPECT_EQ(Selection.Count(), 0u);
    ASSERT_EQ(CurrentWalls->Count(), 1u);
    EXPECT_EQ((*CurrentWalls)[0], other);
    EXPECT_FALSE(Sub().IsReady());
    EXPECT_TRUE(Sub().IsModified());
}

TEST_F(MapEditTest, ADeletedRoomLeavesItsWallsWithNoRoomOnThatSide) {
    Wall* w = NewWall(0, 0, 100, 0);
    Room* gone = NewRoom(0, 128);
    Room* kept = NewRoom(0, 64);
    w->SetRoom(Wall::FrontSide, gone);
    w->SetRoom(Wall::BackSide, kept);

    DeleteObject(*map, gone);
    // The wall itself survives the deletion and becomes one-sided.
    EXPECT_EQ(w->GetRoom(Wall::FrontSide), nullptr);
    EXPECT_EQ(w->GetRoom(Wall::BackSide), kept);
}

TEST_F(MapEditTest, DeleteAndReplaceWorkOnTheSubMapThatHoldsTheObject) {
    ASSERT_EQ(map->AddSubMap(), 1);
    map->SelectSubMap(1);
    Wall* far = NewWall(0, 0, 10, 10);
    Room* farRoom = NewRoom(0, 64);
    map->SelectSubMap(-1);  // back to sub-map 0
    Wall* near = NewWall(5, 5, 50, 5);
    Sub(0).SetCompiled(true);
    // Both sub-maps are marked compiled, so the checks can tell that only the one holding the
    // deleted wall loses its mark.
    Sub(1).SetCompiled(true);

    DeleteObject(*map, far);
    EXPECT_EQ(Sub(1).walls.Count(), 0u);
    EXPECT_EQ(Sub(0).walls.Count(), 1u);
    EXPECT_FALSE(Sub(1).IsReady());
    EXPECT_TRUE(Sub(0).IsReady());
    EXPECT_EQ(CurrentWalls, &Sub(0).walls);  // the selection found is kept

    // Created without NewRoom and so not in any list; ReplaceObject puts it into the slot of
    // farRoom.
    auto* repl = new Room;
    repl->CopyFrom(nullptr, 0);
    Selection.AddUnique(farRoom, 0, 0);
    // A wall in sub-map 0 names a room in sub-map 1. Replacing redirects the finding to the new
    // room, whereas deleting would have removed the entry.
    MapCheckErrors.AddError(near, 0, farRoom);
    ReplaceObject(*map, farRoom, repl);
    ASSERT_EQ(Sub(1).rooms.Count(), 1u);
    EXPECT_EQ(Sub(1).rooms[0], repl);
    EXPECT_EQ(Sub(0).rooms.Count(), 0u);
    EXPECT_EQ(Selection[0]->object, repl);
    EXPECT_EQ(MapCheckErrors[0]->errors[0]->other, repl);
    EXPECT_EQ(CurrentRooms, &Sub(0).rooms);
}

TEST_F(MapEditTest, ReplaceKeepsHookOrderAndEnds) {
    Room* a = NewRoom(0, 128);
    Wall* w = NewWall(0, 0, 1, 1);
    map->hooks.Add(Hook(w, a, 1));
    map->hooks.Add(Hook(a, w, 2));
    auto* b = new Room;
    b->CopyFrom(nullptr, 0);
    ReplaceObject(*map, a, b);
    EXPECT_EQ(map->hooks[0].target, b);
    EXPECT_EQ(map->hooks[1].source, b);
    EXPECT_EQ(CurrentRooms->Count(), 1u);
    EXPECT_EQ((*CurrentRooms)[0], b);
}

TEST_F(MapEditTest, DefaultPicturesAreAlwaysUsed) {
    // Nothing in this map uses either picture, yet both count as used, for the whole map and for a
    // single sub-map.
    EXPECT_TRUE(IsTextureUsed(*map, DefaultTexture));
    EXPECT_TRUE(IsTextureUsed(*map, DefaultSprite));
    EXPECT_TRUE(IsTextureUsed(Sub(), DefaultTexture));
}

TEST_F(MapEditTest, CompileSkipsEmptyAndWalllessSubMaps) {
    EXPECT_FALSE(Compile(Sub()));  // empty
    NewRoom(0, 128);
    Sub().SetModified(true);       // drawn in, but no walls
    EXPECT_FALSE(Compile(Sub()));
    EXPECT_FALSE(Sub().IsReady());
}

TEST_F(MapEditTest, CompileBuildsTreeBlockMapAndSoundMaps) {
    ASSERT_EQ(map->AddSubMap(), 1);
    Room* r = SquareRoom(0, 0, 1000);
    Sub().SetCompiled(false);
    map->SelectSubMap(1);
    SquareRoom(0, 0, 300);
    // The mark is set without building anything, so a tree count of 0 after Compile proves that
    // this sub-map was skipped.
    Sub(1).SetCompiled(true);  // already compiled: left alone
    map->SelectSubMap(-1);

    Compile(*map);
    EXPECT_TRUE(map->IsReady());
    // Four walls give four nodes, so none was split, and the root is the last entry in the list.
    EXPECT_EQ(Sub(0).tree.Count(), 4u);
    EXPECT_EQ(Sub(0).tree.root, Sub(0).tree[3]);
    // Cells are 256 units wide, so walls from 0 to 1000 reach cells 0 to 3.
    EXPECT_EQ(Sub(0).blockMap.width, 4);
    EXPECT_EQ(Sub(1).tree.Count(), 0u);
    EXPECT_EQ(Sub(0).tree.Locate(500, 500), r);
    EXPECT_EQ(CurrentWalls, &Sub(0).walls);
}

TEST_F(MapEditTest, AFailedCompileLeavesNothingHalfBuilt) {
    Room* r = SquareRoom(0, 0, 1000);
    Sub().SetModified(true);
    // Compiles once with success, so that the failure below also has an older, complete result to
    // clear away.
    ASSERT_TRUE(Compile(Sub()));
    ASSERT_TRUE(Sub().IsReady());
    ASSERT_GT(Sub().tree.Count(), 0u);
    // Walls in opposite corners of the coordinate range need a grid of 256 x
    // 256 cells, more than the stored block map can count: the tree is built
    // first, then the block map is refused.
    NewWall(-32768, -32768, -32000, -32768)->SetRoom(Wall::FrontSide, r);
    // Together the two walls span -32768 to 32767 both ways, 65536 units or 256 cells a side.
    NewWall(32000, 32767, 32767, 32767)->SetRoom(Wall::BackSide, r);
    // A sub-map still marked compiled would be left alone, and the expected exception would never
    // come.
    Sub().SetCompiled(false);
    EXPECT_THROW(Compile(Sub()), xmsg);
    EXPECT_FALSE(Sub().IsReady());
    EXPECT_EQ(Sub().tree.Count(), 0u);
    EXPECT_EQ(Sub().tree.root, nullptr);
    EXPECT_TRUE(Sub().blockMap.IsEmpty());
    EXPECT_EQ(Sub().sndMaps.Count(), 0u);
}

}  // namespace
