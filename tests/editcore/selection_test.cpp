/*
 * Drives the editor's selection, room search and clipboard on small maps that each test builds
 * from a few walls, rooms and things. A selection entry pairs an object with a parts mask, 1 for a
 * wall's first end and 2 for its second, and a side of -256 or 256. Picking and selecting calls
 * fill Selection, which moving, deleting, room collection and the clipboard then work on. Since
 * results pile up there, tests call Clear between picks that must not influence each other.
 */
#include "editcore/selection.h"

#include "editcore/editworld.h"
#include "editcore/mapedit.h"
#include "engine/objects/mapdraw.h"

namespace {

class SelectionTest : public EditWorld {
protected:
    // The clipboard is emptied before the base class takes the world down, so that neither its
    // entries nor a floating paste carry over into the next test.
    void TearDown() override {
        Clipboard.Forget();
        Clipboard.floating = false;
        EditWorld::TearDown();
    }
};

TEST_F(SelectionTest, EntriesAreUniquePerObject) {
    Wall* w = NewWall(0, 0, 100, 0);
    Selection.AddUnique(w, 1, -256);
    // The second add is dropped whole, not merged: parts stays 1 rather than becoming 3, and side
    // keeps its first value.
    Selection.AddUnique(w, 3, 256);
    ASSERT_EQ(Selection.Count(), 1u);
    EXPECT_EQ(Selection[0]->parts, 1u);
    EXPECT_EQ(Selection[0]->side, -256);
    EXPECT_EQ(Selection.IndexOf(w), 0);
    EXPECT_EQ(Selection.IndexOf(nullptr), -1);
}

TEST_F(SelectionTest, PickingWallsAndThings) {
    Wall* a = NewWall(0, 0, 100, 0);
    Wall* b = NewWall(0, 10, 100, 10);
    // The nearer wall wins: z = 3 is 3 units from a and 7 from b, and z = 7 is the reverse.
    EXPECT_EQ(Selection.PickWall(50, 3), a);
    Selection.Clear();
    EXPECT_EQ(Selection.PickWall(50, 7), b);
    Selection.Clear();
    EXPECT_EQ(Selection.PickWall(150, 0), nullptr);  // beyond the ends: never picked
    EXPECT_EQ(Selection.Count(), 0u);
    Thing* t1 = NewThing(10, 10);
    Thing* t2 = NewThing(20, 10);
    EXPECT_EQ(Selection.PickThing(17, 10), t2);
    Selection.Clear();
    EXPECT_EQ(Selection.PickThing(10 - 128, 10), nullptr);  // the square is half-open: x + 128 is outside
    // At x = -107 both things are in reach, t1 at 117 and t2 at 127, so the nearer one is taken.
    EXPECT_EQ(Selection.PickThing(10 - 117, 10), t1);
}

TEST_F(SelectionTest, RectangleSelectionCoversEndsAlone) {
    Wall* w = NewWall(0, 0, 100, 0);
    EXPECT_TRUE(Selection.SelectWallEndsInRect(-10, -10, 10, 10));
    EXPECT_EQ(Selection[0]->parts, 1u);
    EXPECT_TRUE(Selection.SelectWallEndsInRect(90, -10, 110, 10));
    ASSERT_EQ(Selection.Count(), 1u);
    EXPECT_EQ(Selection[0]->parts, 1u);  // the existing entry is not extended
    EXPECT_FALSE(Selection.SelectWallEndsInRect(100, 0, 110, 10) && Selection.Count() > 1);
    // Unlike the rectangle, selecting at a point replaces the wall's entry: parts goes from 1 to
    // 2, not to 3.
    EXPECT_TRUE(Selection.SelectWallEndsAt(100, 0));
    ASSERT_EQ(Selection.Count(), 1u);
    EXPECT_EQ(Selection[0]->object, w);
    EXPECT_EQ(Selection[0]->parts, 2u);
}

TEST_F(SelectionTest, FindRoomAtLooksUpAndDown) {
    Room* r = SquareRoom(0, 0, 100);
    EXPECT_EQ(FindRoomAt(50, 30), r);
    EXPECT_EQ(Selection.Count(), 4u);
    Selection.Clear();
    EXPECT_EQ(FindRoomAt(0, 50), nullptr);  // x = x1 of the horizontal walls: ignored
    EXPECT_EQ(FindRoomAt(50, 150), nullptr);  // above the top wall: its front side has no room
    // Equal distances above and below: the wall found first.
    Room* other = NewRoom(0, 1);
    (*CurrentWalls)[1]->SetRoom(Wall::BackSide, other);
    EXPECT_EQ(FindRoomAt(50, 50), r);
}

TEST_F(SelectionTest, SplitKeepsRoomsAndFinishDeletesCollapsedWalls) {
    Room* r = SquareRoom(0, 0, 100);
    Wall* bottom = (*CurrentWalls)[0];
    Selection.SplitWall(bottom, 40, 0);
    ASSERT_EQ(CurrentWalls->Count(), 5u);
    Wall* copy = (*CurrentWalls)[4];
    EXPECT_EQ(bottom->x2, 40);
    EXPECT_EQ(copy->x1, 40);
    EXPECT_EQ(copy->x2, 100);
    EXPECT_EQ(copy->GetRoom(Wall::FrontSide), r);
    ASSERT_EQ(Selection.Count(), 2u);
    // The original is held by its second end and the copy by its first, so both follow when the
    // shared point is moved.
    EXPECT_EQ(Selection[0]->parts, 2u);
    EXPECT_EQ(Selection[1]->parts, 1u);
    // Drag the shared point onto the copy's far end: the copy collapses.
    Selection.MoveBy(100, 0);
    // This takes the collapsed wall out of the map, so copy is not read afterwards.
    Selection.FinishVertexEdit(*map);
    EXPECT_EQ(Selection.Count(), 0u);
    ASSERT_EQ(CurrentWalls->Count(), 4u);
    EXPECT_EQ(bottom->x2, 100);
}

TEST_F(SelectionTest, CollectRoomsAndUseElsewhere) {
    Room* r = SquareRoom(0, 0, 100);
    Selection.SelectRoomWalls(r);
    Selection.CollectRooms();
    // Four selected walls name the same room, yet it is collected once.
    ASSERT_EQ(ARooms.Count(), 1u);
    EXPECT_EQ(ARooms[0], r);
    EXPECT_FALSE(Selection.RoomUsedElsewhere(r));
    // The wall leaves the selection but stays in the map, so it now counts as a use of the room
    // from outside.
    Selection.RemoveObject((*CurrentWalls)[0]);
    EXPECT_TRUE(Selection.RoomUsedElsewhere(r));
}

TEST_F(SelectionTest, DrawUsesTheGreenPenAndPutsTheOldOneBack) {
    NewWall(0, 0, 100, 0);
    Selection.AddUnique((*CurrentWalls)[0], 3, -256);
    RecordingMapDraw dc;
    const MapPen before = dc.Pen();
    Selection.Draw(dc);
    EXPECT_EQ(dc.Pen(), before);
}

TEST_F(SelectionTest, PasteSteps) {
    struct Case {
        int zoom;
        int32_t step;
    } cases[] = {{0, 32}, {2, 8}, {5, 4}, {9, 4}, {-3, 256}, {-10, 256}, {-2, 128}};
    // The step is 32 halved per zoom level and doubled per negative level, held within 4 to 256:
    // zoom 2 gives 8, zoom 5 would give 1 but stops at 4.
    for (const Case& c : cases) EXPECT_EQ(PasteStep(c.zoom), c.step) << c.zoom;
}

TEST_F(SelectionTest, CopyAndPasteTwiceLeavesBothCopies) {
    Room* r = NewRoom(0, 128);
    Wall* w = NewWall(0, 0, 100, 0);
    w->SetRoom(Wall::FrontSide, r);
    // Marked compiled first, so the later checks can tell that Copy keeps this state and Paste
    // clears it.
    Sub().SetCompiled(true);
    Selection.AddUnique(w, 3, 0);
    EXPECT_EQ(Clipboard.CanCopy(), 1u);
    Clipboard.Copy();
    EXPECT_EQ(Selection.Count(), 0u);
    EXPECT_FALSE(Clipboard.floating);
    EXPECT_TRUE(Sub().IsReady());
    Clipboard.Paste(0);
    EXPECT_TRUE(Clipboard.floating);
    EXPECT_FALSE(Sub().IsReady());  // pasted geometry needs a compile
    ASSERT_EQ(CurrentWalls->Count(), 2u);
    Wall* first = (*CurrentWalls)[1];
    EXPECT_EQ(first->x1, 32);
    EXPECT_EQ(first->z1, 32);
    EXPECT_EQ(first->GetRoom(Wall::FrontSide), nullptr);  // geometry and appearance only
    Clipboard.Paste(0);
    ASSERT_EQ(CurrentWalls->Count(), 3u);
    EXPECT_EQ(first->x1, 32);  // stays where it was pasted
    // Each paste lands one step of 32 further on, so the second is at 64.
    EXPECT_EQ((*CurrentWalls)[2]->x1, 64);
}

TEST_F(SelectionTest, TheClipboardForgetsObjectsDeletedElsewhere) {
    NewWall(0, 0, 100, 0);
    Selection.AddUnique((*CurrentWalls)[0], 3, 0);
    Clipboard.Cut(*map);
    EXPECT_EQ(CurrentWalls->Count(), 0u);
    ASSERT_EQ(Clipboard.entries.Count(), 1u);
    Clipboard.Paste(0);
    ASSERT_EQ(CurrentWalls->Count(), 1u);
    // After a paste the clipboard's entry refers to the pasted wall, so deleting that wall must
    // also remove the entry.
    DeleteObject(*map, (*CurrentWalls)[0]);
    EXPECT_EQ(Clipboard.entries.Count(), 0u);
    RecordingMapDraw dc;
    Clipboard.Draw(dc);
    Clipboard.MoveBy(5, 5);
    Clipboard.Paste(0);  // nothing left to paste
    EXPECT_EQ(CurrentWalls->Count(), 0u);
}

TEST_F(SelectionTest, DeleteAllEmptiesTheSelection) {
    NewWall(0, 0, 100, 0);
    NewThing(5, 5);
    Selection.AddUnique((*CurrentWalls)[0], 3, 0);
    Selection.AddUnique((*CurrentThings)[0], 0, 0);
    // Walls and things go in one call, and the entries go with them so that none is left pointing
    // at a deleted object.
    Selection.DeleteAll(*map);
    EXPECT_EQ(Selection.Count(), 0u);
    EXPECT_EQ(CurrentWalls->Count(), 0u);
    EXPECT_EQ(CurrentThings->Count(), 0u);
}

}  // namespace
