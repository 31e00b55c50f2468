/*
 * Checks the operations that make walls, things and rooms, each through what it leaves in the
 * current sub-map's lists. A test creates objects, then reads the returned pointer together with
 * the list, since a refused wall must give null and add no entry. The selection is an input too:
 * making or inserting a room hands it to the selected wall sides.
 */
#include "editcore/bspbuild.h"
#include "editcore/editworld.h"
#include "engine/objects/decoration.h"

namespace {

using NewObjTest = EditWorld;

TEST_F(NewObjTest, NewWallNormalizesAndRefusesAPoint) {
    EXPECT_EQ(NewWall(5, 5, 5, 5), nullptr);
    EXPECT_EQ(CurrentWalls->Count(), 0u);
    Wall* w = NewWall(100, 0, 0, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(CurrentWalls->Count(), 1u);
    EXPECT_EQ((*CurrentWalls)[0], w);
    EXPECT_EQ(w->x1, 0);
    EXPECT_EQ(w->x2, 100);
    EXPECT_NE(dynamic_cast<StdWall*>(w), nullptr);
}

TEST_F(NewObjTest, CoordinatesAreClampedToTheFileRange) {
    Wall* w = NewWall(-100000, 0, 100000, 40000);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x1, -32768);
    EXPECT_EQ(w->x2, 32767);
    EXPECT_EQ(w->z2, 32767);
    // Two points that clamp to one make no wall.
    EXPECT_EQ(NewWall(40000, 0, 50000, 0), nullptr);
    Thing* t = NewThing(99999, -99999);
    // The limits are the ends of 16.16 in 32 bits: -32768 * 65536 is exactly the lowest int32_t.
    EXPECT_EQ(t->x, 32767 * 65536);
    EXPECT_EQ(t->z, -32768 * 65536);
}

TEST_F(NewObjTest, NewThingIsAPlainDecorationInFixedPoint) {
    Thing* t = NewThing(3, -2);
    ASSERT_NE(dynamic_cast<Decoration*>(t), nullptr);
    EXPECT_EQ(t->x, 196608);
    EXPECT_EQ(t->z, -131072);
    EXPECT_EQ(t->role, 3);
    EXPECT_EQ(t->attr, 0);
    EXPECT_EQ(t->options, 0);
    ASSERT_EQ(CurrentThings->Count(), 1u);
    EXPECT_EQ((*CurrentThings)[0], t);
}

TEST_F(NewObjTest, NewRoomTakesTheSelectedWallsOnTheirSides) {
    Wall* a = NewWall(0, 0, 100, 0);
    Wall* b = NewWall(0, 100, 100, 100);
    Wall* c = NewWall(0, 200, 100, 200);
    // The sign of the last argument picks the side: -256 gives the room to the front, 256 to the
    // back.
    Selection.AddUnique(a, 3, -256);
    Selection.AddUnique(b, 3, 256);
    Room* r = NewRoom(0, 128);
    EXPECT_EQ(r->floorHeight, 0);
    EXPECT_EQ(r->ceilingHeight, 128);
    ASSERT_EQ(CurrentRooms->Count(), 1u);
    EXPECT_EQ(a->GetRoom(Wall::FrontSide), r);
    EXPECT_EQ(a->GetRoom(Wall::BackSide), nullptr);
    EXPECT_EQ(b->GetRoom(Wall::BackSide), r);
    EXPECT_EQ(b->GetRoom(Wall::FrontSide), nullptr);
    EXPECT_EQ(c->GetRoom(Wall::FrontSide), nullptr);

    auto* own = new Room;
    own->CopyFrom(nullptr, 0);
    InsertRoom(own);
    EXPECT_EQ(CurrentRooms->Count(), 2u);
    // The selection still holds a, so the inserted room replaces r on its front side.
    EXPECT_EQ(a->GetRoom(Wall::FrontSide), own);
}

TEST_F(NewObjTest, WallsBoundsAreTakenAsStored) {
    EXPECT_EQ(GetWallsBounds(), (Rect{0, 0, 0, 0}));
    NewWall(0, 100, 100, 0);
    EXPECT_EQ(GetWallsBounds(), (Rect{0, 100, 100, 0}));
    NewWall(-50, 300, -10, 400);
    // The first corner takes the smallest x1 and z1, the second the largest x2 and z2. The z of 0
    // stored as a z2 is therefore missed: min(100, 300) = 100.
    EXPECT_EQ(GetWallsBounds(), (Rect{-50, 100, 100, 400}));
}

TEST_F(NewObjTest, ClearRoomMarksEmptiesThingListsWithoutDeleting) {
    Room* r = NewRoom(0, 128);
    Thing* t = NewThing(1, 1);
    r->things.Add(t);
    ClearRoomMarks();
    EXPECT_EQ(r->things.Count(), 0u);
    EXPECT_EQ(CurrentThings->Count(), 1u);  // still alive and listed
}

}  // namespace
