#include "editcore/buildbm.h"

#include <algorithm>
#include <cmath>

#include "editcore/editworld.h"
#include "editcore/mapgen.h"
#include "engine/blockmap/blockmap.h"

namespace {

class BuildBMTest : public EditWorld {
protected:
    BlockMap& BM() { return Sub().blockMap; }
    // The walls of a cell's run.
    std::vector<Wall*> Cell(int32_t cx, int32_t cz) {
        std::vector<Wall*> out;
        for (Wall* w = BM().FirstWall(cx, cz); w; w = BM().NextWall()) out.push_back(w);
        return out;
    }
    bool Lists(int32_t cx, int32_t cz, const Wall* w) {
        const auto c = Cell(cx, cz);
        return std::find(c.begin(), c.end(), w) != c.end();
    }
};

TEST_F(BuildBMTest, NoWallsLeavesItEmpty) {
    EXPECT_EQ(MoveMap::Build(), 0);
    EXPECT_TRUE(BM().IsEmpty());
}

TEST_F(BuildBMTest, SquareRoomExample) {
    SquareRoom(0, 0, 1000);
    ASSERT_EQ(MoveMap::Build(), 1);
    EXPECT_EQ(BM().width, 4);
    EXPECT_EQ(BM().height, 4);
    EXPECT_EQ(BM().x0, 0);
    EXPECT_EQ(BM().z0, 0);
    Wall* left = (*CurrentWalls)[2];  // x = 0
    for (int cz = 0; cz < 4; ++cz) {
        EXPECT_TRUE(Lists(0, cz, left)) << cz;
        EXPECT_FALSE(Lists(1, cz, left)) << cz;
    }
    // The inner cells are crossed by no wall: start -1, no terminator.
    EXPECT_EQ(BM().cellStarts[1 * 4 + 1], -1);
    EXPECT_EQ(BM().cellStarts[2 * 4 + 2], -1);
    // Corner cell (0, 0): the bottom and left walls, in wall-list order.
    EXPECT_EQ(Cell(0, 0), (std::vector<Wall*>{(*CurrentWalls)[0], (*CurrentWalls)[2]}));
    // The list is exactly as long as the runs and their ends.
    int32_t entries = 0;
    for (int32_t cz = 0; cz < 4; ++cz)
        for (int32_t cx = 0; cx < 4; ++cx)
            if (!Cell(cx, cz).empty()) entries += static_cast<int32_t>(Cell(cx, cz).size()) + 1;
    EXPECT_EQ(BM().count, entries);
    EXPECT_EQ(static_cast<int32_t>(BM().wallList.size()), entries);
}

TEST_F(BuildBMTest, ABorderWallIsInBothColumns) {
    SquareRoom(0, 0, 1000);
    Wall* border = NewWall(256, 100, 256, 200);
    MoveMap::Build();
    EXPECT_TRUE(Lists(0, 0, border));
    EXPECT_TRUE(Lists(1, 0, border));
    EXPECT_FALSE(Lists(2, 0, border));
}

TEST_F(BuildBMTest, TheProlongationOfACellEdgeIsNotTouching) {
    SquareRoom(0, 0, 1000);
    // On the line z = 256 but only from x = 600: cells of column 0 and 1 do
    // not get it, although it lies on their edge's prolongation.
    Wall* w = NewWall(600, 256, 700, 256);
    MoveMap::Build();
    EXPECT_FALSE(Lists(0, 0, w));
    EXPECT_FALSE(Lists(1, 1, w));
    EXPECT_TRUE(Lists(2, 0, w));
    EXPECT_TRUE(Lists(2, 1, w));
}

TEST_F(BuildBMTest, WallsRunningTowardSmallerZAreCoveredOverTheirWholeLength) {
    // Every wall runs toward smaller z: taking the rectangle from the end
    // points as stored would give a height below 1.
    Wall* a = NewWall(0, 2000, 600, 0);
    Wall* b = NewWall(700, 1500, 1300, 100);
    ASSERT_EQ(MoveMap::Build(), 1);
    EXPECT_EQ(BM().z0, 0);
    EXPECT_EQ(BM().height, 2000 / 256 + 1);
    for (Wall* w : {a, b})
        for (int i = 0; i <= 100; ++i) {
            const int32_t x = w->x1 + (w->x2 - w->x1) * i / 100, z = w->z1 + (w->z2 - w->z1) * i / 100;
            int32_t cx, cz;
            ASSERT_TRUE(BM().CellOf(x, z, cx, cz));
            EXPECT_TRUE(Lists(cx, cz, w)) << x << "," << z;
        }
}

TEST_F(BuildBMTest, BlockTestClipsIntegerSegments) {
    const Rect cell{0, 0, 256, 256};
    struct Case {
        int32_t x1, z1, x2, z2;
        bool touches;
    } cases[] = {
        {10, 10, 20, 20, true},        // inside
        {-100, 128, 400, 128, true},   // through
        {-100, -100, -1, 300, false},  // left of it
        {-100, 300, 300, -100, true},  // diagonal across a corner region
        {-100, 250, 10, 400, false},   // passes outside the corner
        {256, 256, 400, 400, true},    // touches the corner
        {300, 0, 400, 0, false},       // on the bottom edge's prolongation
        {-32768, -32768, 32767, 32767, true},  // long: the products need 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentTouchesBlock(c.x1, c.z1, c.x2, c.z2, cell), c.touches) << c.x1 << "," << c.z1;
}

TEST_F(BuildBMTest, EveryCellAWallCrossesListsIt) {
    mapgen::Grid(6, 300, true, -900, -700);
    mapgen::Ring(60, 3000, 500, 500);
    ASSERT_EQ(MoveMap::Build(), 1);
    for (Wall* w : *CurrentWalls) {
        const int steps = 400;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int32_t x = static_cast<int32_t>(std::lround(w->x1 + (w->x2 - w->x1) * t));
            const int32_t z = static_cast<int32_t>(std::lround(w->z1 + (w->z2 - w->z1) * t));
            int32_t cx, cz;
            ASSERT_TRUE(BM().CellOf(x, z, cx, cz));
            // A point exactly on a border belongs to both cells; the cell of
            // the point by truncation is one of them.
            const bool interior = (x - BM().x0) % 256 != 0 && (z - BM().z0) % 256 != 0;
            if (interior) {
                EXPECT_TRUE(Lists(cx, cz, w)) << x << "," << z;
            }
        }
    }
    // Deterministic.
    const auto starts = BM().cellStarts;
    const auto list = BM().wallList;
    MoveMap::Build();
    EXPECT_EQ(BM().cellStarts, starts);
    EXPECT_EQ(BM().wallList, list);
}

TEST_F(BuildBMTest, AGridTooLargeForTheRecordIsRefused) {
    NewWall(-32768, -32768, -32000, -32768);
    NewWall(32000, 32767, 32767, 32767);
    EXPECT_THROW(MoveMap::Build(), xmsg);
    EXPECT_TRUE(BM().IsEmpty());
}

TEST_F(BuildBMTest, MoreEntriesThanTheRecordCountsAreRefused) {
    // 300 walls across 118 cells each: far beyond 32767 entries.
    for (int i = 0; i < 300; ++i) NewWall(-15000, i * 3, 15000, i * 3 + 1);
    EXPECT_THROW(MoveMap::Build(), xmsg);
    EXPECT_TRUE(BM().IsEmpty());
    EXPECT_TRUE(BM().wallList.empty());
}

TEST_F(BuildBMTest, ADenseSmallMapIsSizedByCounting) {
    // 100 walls through one cell: far more than 20 entries per cell.
    for (int i = 0; i < 100; ++i) NewWall(0, i, 200, 200 - i);
    ASSERT_EQ(MoveMap::Build(), 1);
    EXPECT_EQ(BM().width, 1);
    EXPECT_EQ(Cell(0, 0).size(), 100u);
    EXPECT_EQ(BM().count, 101);
}

}  // namespace
