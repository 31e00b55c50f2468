/*
 * Checks a block map, a grid of cells with a run of walls and a head for things in each, on one
 * small grid over three walls. Some tests query the grid directly; others write it to a byte
 * stream, read it back and link it. A map just read holds wall indices until Link turns them into
 * pointers through the current walls, which SetUp points at the fixture's. Damaged bytes and
 * oversized values must throw, and a failed read must leave the target unchanged.
 */
#include "engine/blockmap/blockmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/classes.h"
#include "engine/map/current.h"
#include "engine/objects/decoration.h"
#include "engine/objects/wall.h"

namespace {

class BlockMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        ResetCurrentLists();
        for (int i = 0; i < 3; ++i) walls.Add(new StdWall);
        CurrentWalls = &walls;
    }
    // CurrentWalls points into the fixture, so the lists are reset before the member walls is
    // destroyed.
    void TearDown() override { ResetCurrentLists(); }

    // A 2 x 2 grid at (-256, 0): cell 0 walls 0 and 2, cell 1 none, cell 2
    // wall 1, cell 3 walls 2 and 0 (a wall on a border is in both cells).
    void Build(BlockMap& bm) {
        bm.Allocate(2, 2, -256, 0);
        // Cells are numbered cz * width + cx. A start is an index into wallList, or -1 for no
        // walls: cell 2, at (0, 1), starts at entry 3 and reads walls[1] up to the null at entry
        // 4.
        bm.cellStarts = {0, -1, 3, 5};
        bm.wallList = {walls[0], walls[2], nullptr, walls[1], nullptr, walls[2], walls[0], nullptr};
        bm.count = static_cast<int32_t>(bm.wallList.size());
    }

    static std::vector<Wall*> Run(BlockMap& bm, int32_t cx, int32_t cz) {
        std::vector<Wall*> out;
        // NextWall takes no cell but goes on from the last FirstWall, so no second run on the same
        // map may start inside this loop.
        for (Wall* w = bm.FirstWall(cx, cz); w; w = bm.NextWall()) out.push_back(w);
        return out;
    }

    static std::vector<uint8_t> Bytes(const BlockMap& bm) {
        obstream os;
        os << bm;
        return os.Bytes();
    }

    WallFile walls;
};

TEST_F(BlockMapTest, CellsOfPointsTruncateTowardZero) {
    BlockMap bm;
    bm.Allocate(3, 2, -256, 100);
    struct Case {
        int32_t x, z, cx, cz;
        bool inside;
    };
    // The origin is taken off and the rest divided by 256: x = 511 gives 767 / 256 = 2, and -300
    // gives -44 / 256 = 0. The cell is set for points outside too, as with cx = 3 for x = 512.
    const Case cases[] = {
        {-256, 100, 0, 0, true}, {-1, 355, 0, 0, true}, {0, 356, 1, 1, true},
        {511, 611, 2, 1, true},  {512, 100, 3, 0, false}, {-300, 100, 0, 0, true},  // 44 below the edge: cell 0
        {-512, 100, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        int32_t cx, cz;
        EXPECT_EQ(bm.CellOf(c.x, c.z, cx, cz), c.inside);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cz, c.cz);
    }
}

TEST_F(BlockMapTest, RunsListTheCellsWalls) {
    BlockMap bm;
    Build(bm);
    EXPECT_EQ(Run(bm, 0, 0), (std::vector<Wall*>{walls[0], walls[2]}));
    EXPECT_EQ(Run(bm, 1, 0), std::vector<Wall*>{});
    EXPECT_EQ(Run(bm, 0, 1), std::vector<Wall*>{walls[1]});
    EXPECT_EQ(Run(bm, 1, 1), (std::vector<Wall*>{walls[2], walls[0]}));
}

TEST_F(BlockMapTest, ThingHeadsOnlyInsideTheGrid) {
    BlockMap bm;
    Build(bm);
    Decoration d;
    EXPECT_EQ(bm.SetThings(1, 1, &d), 1);
    EXPECT_EQ(bm.GetThings(1, 1), &d);
    // Each axis needs its own check: (2, 0) would give index 2, which exists but belongs to cell
    // (0, 1).
    EXPECT_EQ(bm.SetThings(2, 0, &d), 0);
    EXPECT_EQ(bm.SetThings(0, -1, &d), 0);
    EXPECT_EQ(bm.GetThings(-1, 0), nullptr);
    bm.ClearThings();
    EXPECT_EQ(bm.GetThings(1, 1), nullptr);
    bm.Free();
    EXPECT_EQ(bm.GetThings(0, 0), nullptr);
    EXPECT_EQ(bm.SetThings(0, 0, &d), 0);
}

TEST_F(BlockMapTest, RecordRoundTripThroughLinking) {
    BlockMap bm;
    Build(bm);
    const std::vector<uint8_t> bytes = Bytes(bm);
    // frame 3, four sizes 8, 4 starts 8, count 2, 8 entries 16
    ASSERT_EQ(bytes.size(), 3u + 8 + 8 + 2 + 16);
    BlockMap back;
    ibstream is(bytes);
    is >> back;
    EXPECT_TRUE(is.AtEnd());
    EXPECT_EQ(Bytes(back), bytes);  // not linked yet: still the indices
    back.Link();
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.x0, -256);
    EXPECT_EQ(back.wallList, bm.wallList);
    EXPECT_EQ(Run(back, 1, 1), (std::vector<Wall*>{walls[2], walls[0]}));
    EXPECT_EQ(Bytes(back), bytes);
    back.Link();  // a second link changes nothing
    EXPECT_EQ(back.wallList, bm.wallList);
}

TEST_F(BlockMapTest, EmptyBlockMapIsOneZeroWord) {
    BlockMap bm;
    const std::vector<uint8_t> bytes = Bytes(bm);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{static_cast<uint8_t>(BlockMap::Class.id), static_cast<uint8_t>(BlockMap::Class.id >> 8), 0, 0, 0}));
    BlockMap back;
    // The target starts with a full grid, so the read has to remove it; (0, 0) lay in its cell (1,
    // 0).
    Build(back);
    ibstream is(bytes);
    is >> back;
    EXPECT_TRUE(back.IsEmpty());
    int32_t cx, cz;
    EXPECT_FALSE(back.CellOf(0, 0, cx, cz));
}

TEST_F(BlockMapTest, IndicesThatAreNoWallEndTheRunWhenLinked) {
    BlockMap bm;
    Build(bm);
    std::vector<uint8_t> bytes = Bytes(bm);
    // Entry 0 (cell 0's first wall) becomes 7: no wall of the sub-map.
    const size_t entries = 3 + 8 + 8 + 2;
    // Only entry 0 changes, low byte first, yet walls[2] behind it is lost too, because the run
    // now ends before it.
    bytes[entries] = 7;
    bytes[entries + 1] = 0;
    BlockMap back;
    ibstream is(bytes);
    is >> back;
    back.Link();
    EXPECT_EQ(Run(back, 0, 0), std::vector<Wall*>{});
}

// Writes the fields in record order without any check, so a test can give sizes, starts and
// entries that contradict each other.
std::vector<uint8_t> Record(int16_t w, int16_t h, const std::vector<int16_t>& starts, int16_t count,
                            const std::vector<uint16_t>& entries, uint16_t id = BlockMap::Class.id) {
    obstream os;
    os.WriteU16(id);
    os.WriteU8(0);
    os.WriteS16(w);
    os.WriteS16(h);
    os.WriteS16(0);
    os.WriteS16(0);
    for (int16_t s : starts) os.WriteS16(s);
    os.WriteS16(count);
    for (uint16_t e : entries) os.WriteU16(e);
    return os.Bytes();
}

TEST_F(BlockMapTest, DamagedRecordsAreRefusedAndLeaveTheMapAsItWas) {
    const uint16_t E = BlockMap::RunEnd;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t reason;
    };
    // A start must lie below count: 2 is refused with 2 entries, and 0 with none. In the
    // unterminated case the run at entry 2 reads wall 1 and then the list stops without RunEnd.
    const Case cases[] = {
        {"wrong id", Record(1, 1, {-1}, 0, {}, 0x4242), XStrmObj::BadId},
        {"height 0", Record(1, 0, {}, 0, {}), XStrmObj::Other},
        {"negative count", Record(1, 1, {-1}, -1, {}), XStrmObj::Other},
        {"start past the list", Record(1, 1, {2}, 2, {0, E}), XStrmObj::Other},
        {"start without a list", Record(1, 1, {0}, 0, {}), XStrmObj::Other},
        {"last run unterminated", Record(2, 1, {0, 2}, 3, {0, E, 1}), XStrmObj::Other},
        {"huge grid, short file", Record(32767, 32767, {}, 0, {}), XStrmObj::Other},
    };
    BlockMap bm;
    Build(bm);
    const std::vector<uint8_t> before = Bytes(bm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ibstream is(c.bytes);
        try {
            is >> bm;
            ADD_FAILURE() << "accepted";
        } catch (const XStrmObj& e) {
            EXPECT_EQ(e.Reason(), c.reason) << e.why();
        }
        EXPECT_EQ(Bytes(bm), before);
    }
    // Cuts the good record at every length from 0 to 36 bytes; the full 37 would be accepted.
    for (size_t cut = 0; cut < before.size(); ++cut) {
        SCOPED_TRACE(cut);
        ibstream is(before.data(), cut);
        EXPECT_THROW(is >> bm, XStrmObj);
        EXPECT_EQ(Bytes(bm), before);
    }
}

TEST_F(BlockMapTest, WritingRefusesWhatSixteenBitsCannotHold) {
    BlockMap bm;
    Build(bm);
    bm.x0 = 40000;
    EXPECT_THROW(Bytes(bm), XStrmObj);
    // Building again puts x0 back, so the next refusal is due to the start alone. 40000 is above
    // 32767, the most a signed 16-bit field holds.
    Build(bm);
    bm.cellStarts[3] = 40000;
    EXPECT_THROW(Bytes(bm), XStrmObj);
    Build(bm);
    bm.wallList.resize(40000, nullptr);
    EXPECT_THROW(Bytes(bm), XStrmObj);
}

}  // namespace
