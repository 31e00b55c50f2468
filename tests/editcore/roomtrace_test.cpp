#include "editcore/roomtrace.h"

#include <map>

#include "editcore/editworld.h"

namespace {

class RoomTraceTest : public EditWorld {
protected:
    Wall* W(int32_t x1, int32_t z1, int32_t x2, int32_t z2) { return NewWall(x1, z1, x2, z2); }
    // The four walls of a square: bottom, top, left, right.
    std::vector<Wall*> Square(int32_t x, int32_t z, int32_t s) {
        return {W(x, z, x + s, z), W(x, z + s, x + s, z + s), W(x, z, x, z + s), W(x + s, z, x + s, z + s)};
    }
    std::map<Wall*, int32_t> Sides() {
        std::map<Wall*, int32_t> m;
        for (SelectObj* e : Selection) m[static_cast<Wall*>(e->object)] = e->side;
        return m;
    }
};

TEST_F(RoomTraceTest, ASquareRoomPutsTheInteriorOnEverySide) {
    const auto sq = Square(0, 0, 100);
    ASSERT_TRUE(FindRoomWalls(50, 50));
    ASSERT_EQ(Selection.Count(), 4u);
    EXPECT_EQ(Selection[0]->object, sq[1]);  // the first wall above the point
    const auto sides = Sides();
    EXPECT_EQ(sides.at(sq[1]), 256);   // top: the room is below, behind it
    EXPECT_EQ(sides.at(sq[0]), -256);  // bottom: the room is above, in front
    EXPECT_EQ(sides.at(sq[2]), 256);   // left: the room at larger x, behind
    EXPECT_EQ(sides.at(sq[3]), -256);  // right: the room at smaller x, in front
}

TEST_F(RoomTraceTest, APillarIsTracedWithItsSidesFacingAway) {
    const auto room = Square(0, 0, 100);
    const auto pillar = Square(40, 40, 20);
    for (auto [x, z] : {std::pair{20, 50}, std::pair{50, 20}}) {  // beside and below the pillar
        ASSERT_TRUE(FindRoomWalls(x, z)) << x << "," << z;
        ASSERT_EQ(Selection.Count(), 8u);
        const auto sides = Sides();
        EXPECT_EQ(sides.at(room[1]), 256);
        EXPECT_EQ(sides.at(pillar[0]), 256);   // pillar bottom: the room below it
        EXPECT_EQ(sides.at(pillar[1]), -256);  // pillar top: the room above it
        EXPECT_EQ(sides.at(pillar[2]), -256);  // pillar left: the room at smaller x
        EXPECT_EQ(sides.at(pillar[3]), 256);
    }
}

TEST_F(RoomTraceTest, AGapFindsNoLoop) {
    W(0, 0, 100, 0);
    W(0, 100, 100, 100);
    W(0, 0, 0, 100);
    W(100, 0, 100, 90);  // stops short of the corner
    EXPECT_FALSE(FindRoomWalls(50, 50));
    EXPECT_EQ(Selection.Count(), 0u);
}

TEST_F(RoomTraceTest, ASpurAtACornerStopsTheTrace) {
    Square(0, 0, 100);
    W(0, 0, 30, 30);
    EXPECT_FALSE(FindRoomWalls(50, 60));
    EXPECT_EQ(Selection.Count(), 0u);
}

TEST_F(RoomTraceTest, AWallTouchingTheLoopIsNoIsland) {
    const auto room = Square(0, 0, 100);
    Wall* spur = W(100, 100, 130, 130);  // outside, touching a corner
    (void)spur;
    Wall* inner = W(20, 20, 20, 30);     // a free-standing wall inside: an island that cannot close
    (void)inner;
    EXPECT_FALSE(FindRoomWalls(50, 60));
    // The outer loop stays selected when an island fails.
    EXPECT_GE(Selection.Count(), 4u);
    EXPECT_EQ(Sides().at(room[1]), 256);
}

TEST_F(RoomTraceTest, PointInLoopCountsUpwardCrossings) {
    Square(0, 0, 100);
    ASSERT_TRUE(FindRoomWalls(50, 50));
    EXPECT_TRUE(PointInLoop(50, 50, 0));
    EXPECT_FALSE(PointInLoop(50, 150, 0));
    EXPECT_FALSE(PointInLoop(150, 50, 0));
    // At x = 0 only walls with x1 < 0 count: none.
    EXPECT_FALSE(PointInLoop(0, 50, 0));
    EXPECT_TRUE(PointInLoop(100, 50, 0));  // walls ending at x count
}

}  // namespace
