/*
 * Linking a wall or a room to another sub-map is expected to mark the near side as a portal, build
 * matching geometry in the target, and take the partner walls away again when the link is dropped.
 * The fixture adds sub-maps 1 and 2 to the map set up by EditWorld, and the tests inspect both
 * ends through Sub().
 */
#include "editcore/sublinks.h"

#include "editcore/editworld.h"

namespace {

class SubLinkTest : public EditWorld {
protected:
    void SetUp() override {
        EditWorld::SetUp();
        ASSERT_EQ(map->AddSubMap(), 1);
        ASSERT_EQ(map->AddSubMap(), 2);
    }
};

TEST_F(SubLinkTest, AWallPortalGetsAndLosesItsPartner) {
    Wall* w = NewWall(0, 0, 100, 0);
    Selection.AddUnique(w, 3, 0);
    // The last argument counts sub-maps from one: 2 links to sub-map 1, which PortalTarget()
    // answers counted from zero, and 0 drops the link.
    LinkWallToSubMap(*map, Wall::PortalUpper, 2);
    EXPECT_EQ(w->flags & Wall::PortalAny, static_cast<uint32_t>(Wall::PortalUpper));
    EXPECT_EQ(w->PortalTarget(), 1);
    ASSERT_EQ(Sub(1).walls.Count(), 1u);
    Wall* partner = Sub(1).walls[0];
    EXPECT_EQ(partner->x2, 100);
    EXPECT_EQ(partner->flags & Wall::PortalAny, static_cast<uint32_t>(Wall::PortalMiddle));
    EXPECT_EQ(partner->PortalTarget(), 0);
    EXPECT_FALSE(Sub(1).IsReady());
    EXPECT_EQ(CurrentWalls, &Sub(0).walls);
    // Linking again finds the partner instead of making another.
    LinkWallToSubMap(*map, Wall::PortalMiddle, 2);
    EXPECT_EQ(Sub(1).walls.Count(), 1u);
    LinkWallToSubMap(*map, 0, 0);
    EXPECT_EQ(w->flags & Wall::PortalAny, 0u);
    EXPECT_EQ(Sub(1).walls.Count(), 0u);
}

TEST_F(SubLinkTest, AFloorLinkMakesARoomBelowWithPartnerWalls) {
    Room* r = SquareRoom(0, 0, 100);
    r->floorHeight = 40;
    Selection.SelectRoomWalls(r);
    LinkRoomToSubMap(*map, r, 2, 0, 1);
    // Unlike a wall's PortalTarget(), a room's portal number is kept counted from one, so that 0
    // can mean no portal.
    EXPECT_EQ(r->FloorPortal(), 2);
    EXPECT_TRUE(r->flags & Room::FloorVisible);
    ASSERT_EQ(Sub(1).rooms.Count(), 1u);
    Room* below = Sub(1).rooms[0];
    EXPECT_EQ(below->CeilingPortal(), 1);
    EXPECT_TRUE(below->flags & Room::CeilingVisible);
    EXPECT_EQ(below->ceilingHeight, 40);
    // The new room hangs 128 units below the floor it is linked to: 40 - 128 = -88.
    EXPECT_EQ(below->floorHeight, -88);
    ASSERT_EQ(Sub(1).walls.Count(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        Wall* w = Sub(0).walls[i];
        // FindPartnerWall is given only the wall, so the sub-map to search has to be selected
        // first.
        map->SelectSubMap(1);
        Wall* p = FindPartnerWall(*w);
        map->SelectSubMap(-1);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(w->flags & Wall::FloorLink);
        EXPECT_TRUE(p->flags & Wall::CeilingLink);
        // The partner must have the lower room on the same side as the upper wall has r.
        const Wall::Side side = w->GetRoom(Wall::FrontSide) == r ? Wall::FrontSide : Wall::BackSide;
        EXPECT_EQ(p->GetRoom(side), below);
    }
    // Dropping the link removes the partner walls; the room below stays.
    LinkRoomToSubMap(*map, r, 0, 0, 0);
    EXPECT_EQ(r->FloorPortal(), 0);
    EXPECT_EQ(Sub(1).walls.Count(), 0u);
    EXPECT_EQ(Sub(1).rooms.Count(), 1u);
    EXPECT_FALSE(Sub(0).walls[0]->flags & Wall::FloorLink);
}

}  // namespace
