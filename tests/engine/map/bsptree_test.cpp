#include "engine/map/bsptree.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/bsptrees.h"

namespace {

using bsptrees::BSPTest;
using bsptrees::Node;
using bsptrees::TestWall;

TEST_F(BSPTest, SideRuleOnEverySplitterKind) {
    struct Case {
        int32_t x1, z1, x2, z2, x, z;
        int side;
    };
    const Case cases[] = {
        {5, 0, 5, 10, 5, 3, 1},     // on a vertical line: front
        {5, 0, 5, 10, 4, 3, 1},     // smaller x: front
        {5, 0, 5, 10, 6, 3, 0},     // larger x: back
        {5, 10, 5, 0, 6, 3, 0},     // the direction does not matter
        {0, 7, 10, 7, 3, 7, 1},     // on a horizontal line: front
        {0, 7, 10, 7, 3, 8, 1},     // larger z: front
        {10, 7, 0, 7, 3, 6, 0},     // smaller z: back
        {0, 0, 10, 10, 5, 5, 1},    // on a sloped line
        {0, 0, 10, 10, 5, 4, 0},    // below it
        {10, 10, 0, 0, 5, 6, 1},    // above it, segment reversed
        {0, 0, 3, -1, 2, -1, 1},    // slope -21845: the line at x = 2 is at (-43690 >> 16) = -1
        {0, 0, 3, -1, 2, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.z1 << " " << c.x2 << "," << c.z2 << " @" << c.x << "," << c.z);
        BSPNode n;
        n.SetSplitter(c.x1, c.z1, c.x2, c.z2);
        EXPECT_EQ(n.PointSide(c.x, c.z), c.side);
    }
}

TEST_F(BSPTest, SlopeIsTruncatedAndNeverOverflows) {
    EXPECT_EQ(BSPNode::Slope(3, 0, 3, 100), BSPNode::VerticalSlope);
    EXPECT_EQ(BSPNode::Slope(0, 0, 3, 1), 65536 / 3);
    EXPECT_EQ(BSPNode::Slope(0, 0, 3, -1), -(65536 / 3));  // toward zero, not down
    EXPECT_EQ(BSPNode::Slope(-32768, -32768, -32767, 32767), int64_t{65535} * 65536);
    EXPECT_EQ(BSPNode::Slope(0, 0, 1, 0), 0);
    // A steep splitter far from the point still sides it correctly.
    BSPNode n;
    n.SetSplitter(-32768, -32768, -32767, 32767);
    EXPECT_EQ(n.PointSide(32767, 0), 0);
    EXPECT_EQ(n.PointSide(-32768, 0), 1);
}

TEST_F(BSPTest, LocateAnswersTheRoomOnThePointsSide) {
    BuildCross();
    Room a, b, c, d;
    static_cast<TestWall*>(walls[1])->frontRoom = &a;
    static_cast<TestWall*>(walls[1])->backRoom = &b;
    static_cast<TestWall*>(walls[2])->frontRoom = &c;
    static_cast<TestWall*>(walls[2])->backRoom = &d;
    EXPECT_EQ(tree.Locate(-10, 100), &a);  // on both lines: front, front
    EXPECT_EQ(tree.Locate(-10, 99), &b);
    EXPECT_EQ(tree.Locate(0, -5), &b);     // on the root's line: front
    EXPECT_EQ(tree.Locate(1, -100), &c);
    EXPECT_EQ(tree.Locate(400, -101), &d);
    // A leaf without a wall answers none.
    tree[2]->wall = nullptr;
    EXPECT_EQ(tree.Locate(400, -101), nullptr);
    tree.Clear();
    EXPECT_EQ(tree.Locate(0, 0), nullptr);
}

// PointSide rounds the line's height at x down to whole units; the exact side
// does not. They differ only within a unit of a sloped line, where the eye
// must get the side the wall is drawn from.
TEST_F(BSPTest, ExactSideDiffersFromTheRoundedOneOnlyNextToTheLine) {
    struct Case {
        const char* name;
        int32_t x1, z1, x2, z2, x, z;
        int rounded, exact;
    };
    const Case cases[] = {
        {"a unit below a rising line", 803, 1012, 1044, 1064, 611, 970, 1, 0},
        {"on the line", 0, 0, 100, 50, 50, 25, 1, 1},
        {"far above", 803, 1012, 1044, 1064, 611, 990, 1, 1},
        {"far below", 803, 1012, 1044, 1064, 611, 960, 0, 0},
        {"vertical, west", 10, -5, 10, 5, 9, 0, 1, 1},
        {"vertical drawn downward, east", 10, 5, 10, -5, 11, 0, 0, 0},
        {"horizontal drawn westward, below", 10, 5, -10, 5, 0, 4, 0, 0},
        {"descending drawn westward, above", 100, 0, 0, 50, 10, 46, 1, 1},
        // A wall of no length: no line, the vertical rule for both.
        {"no length, east", 10, 5, 10, 5, 11, 900, 0, 0},
        {"no length, west", 10, 5, 10, 5, 9, -900, 1, 1},
        {"no length, on its point", 10, 5, 10, 5, 10, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BSPNode n;
        n.SetSplitter(c.x1, c.z1, c.x2, c.z2);
        EXPECT_EQ(n.PointSide(c.x, c.z), c.rounded);
        EXPECT_EQ(n.ExactSide(c.x, c.z), c.exact);
    }
}

// The compiler cuts at whole units, so a piece of a steep wall can come out
// vertical; by the vertical rule its front is at smaller x. For a wall that
// descends toward +x that is the wall's back: the piece keeps the wall's
// rooms where they are.
TEST_F(BSPTest, VerticalPieceOfASteepWallLocatesTheWallsRooms) {
    struct Case {
        const char* name;
        int32_t wx1, wz1, wx2, wz2;  // the wall
        bool swapped;
    };
    const Case cases[] = {
        {"descending", 1310, 2048, 1311, 1755, true},
        {"rising", 1310, 1755, 1311, 2048, false},
        {"vertical wall", 1310, 1755, 1310, 2048, false},
    };
    TestWall* w = AddWall();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.Clear();
        w->SetPoints(c.wx1, c.wz1, c.wx2, c.wz2);
        Room above, below;
        w->frontRoom = &above;  // the wall's front: above its line, or at smaller x
        w->backRoom = &below;
        BSPNode* piece = Node(tree, 1310, 2043, 1310, 2048, w);
        tree.root = piece;
        EXPECT_EQ(piece->SidesSwapped(), c.swapped);
        // West of the piece is below a descending line, above a rising one
        // and in front of a vertical one.
        const bool westAbove = !c.swapped;
        EXPECT_EQ(tree.Locate(1300, 2045), westAbove ? &above : &below);
        EXPECT_EQ(tree.Locate(1320, 2045), westAbove ? &below : &above);
    }
}

TEST_F(BSPTest, RecordRoundTripKeepsNodesIndicesAndBoxes) {
    BuildCross();
    tree[2]->wall = nullptr;
    tree[1]->textureOffset = -12;
    tree[1]->frontBox = {-500, 300, -1, 100};
    const std::vector<uint8_t> first = Written();

    BSPTree back;
    CurrentBSPTree = &back;
    ibstream is(first);
    is >> back;
    back.Link();
    EXPECT_TRUE(is.AtEnd());
    ASSERT_EQ(back.Count(), 3u);
    EXPECT_EQ(back.root, back[0]);
    EXPECT_EQ(back[0]->front, back[1]);
    EXPECT_EQ(back[0]->back, back[2]);
    EXPECT_EQ(back[1]->front, nullptr);
    EXPECT_EQ(back[0]->wall, walls[0]);
    EXPECT_EQ(back[2]->wall, nullptr);
    EXPECT_EQ(back[1]->textureOffset, -12);
    EXPECT_EQ(back[1]->frontBox, (Rect{-500, 300, -1, 100}));
    EXPECT_EQ(back[1]->slope, 0);
    EXPECT_EQ(back[0]->slope, BSPNode::VerticalSlope);

    obstream again;
    again << back;
    EXPECT_EQ(again.Bytes(), first);
}

TEST_F(BSPTest, EmptyTreeRecordHasNoRoot) {
    const std::vector<uint8_t> bytes = Written();
    ASSERT_EQ(bytes.size(), 5u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x6488);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3] | bytes[4], 0);
    BSPTree back;
    back.root = reinterpret_cast<BSPNode*>(&back);  // replaced by the read
    ibstream is(bytes);
    is >> back;
    EXPECT_EQ(back.root, nullptr);
    EXPECT_EQ(back.Count(), 0u);
}

TEST_F(BSPTest, NodeClassIdsAreTheRegisteredOnes) {
    EXPECT_EQ(BSPNode::Class.id, 0xA64Fu);
    EXPECT_EQ(BSPTree::Class.id, 0x6488u);
}

// Bytes of a tree record: count, root and nodes given as (wall, front, back).
std::vector<uint8_t> TreeBytes(uint16_t root, const std::vector<std::array<uint16_t, 3>>& nodes, uint16_t treeId = 0x6488,
                               uint16_t nodeId = 0xA64F) {
    obstream os;
    os.WriteU16(treeId);
    os.WriteU8(0);
    os.WriteU16(static_cast<uint16_t>(nodes.size()));
    if (!nodes.empty()) os.WriteU16(root);
    for (const auto& n : nodes) {
        os.WriteU16(nodeId);
        os.WriteU8(0);
        for (int i = 0; i < 5; ++i) os.WriteS16(static_cast<int16_t>(i));
        for (int b = 0; b < 2; ++b) os << Rect{0, 1, 2, 0};
        for (uint16_t v : n) os.WriteU16(v);
    }
    return os.Bytes();
}

TEST_F(BSPTest, DamagedTreesAreRefusedAndLeaveTheTreeAsItWas) {
    BuildCross();  // three walls
    const uint16_t N = BSPNode::NoIndex;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t reason;
    };
    const Case cases[] = {
        {"tree id", TreeBytes(0, {{0, N, N}}, 0x1234), XStrmObj::BadId},
        {"node id", TreeBytes(0, {{0, N, N}}, 0x6488, 0x1234), XStrmObj::BadId},
        {"root past the list", TreeBytes(1, {{0, N, N}}), XStrmObj::Other},
        {"child past the list", TreeBytes(0, {{0, 1, N}}), XStrmObj::Other},
        {"wall past the list", TreeBytes(0, {{3, N, N}}), XStrmObj::Other},
        {"node its own child", TreeBytes(0, {{0, 0, N}}), XStrmObj::Other},
        {"cycle through the root", TreeBytes(0, {{0, 1, N}, {1, N, 0}}), XStrmObj::Other},
        {"two parents", TreeBytes(0, {{0, 2, N}, {0, 2, N}, {0, N, N}}), XStrmObj::Other},
        {"ring beside the tree", TreeBytes(0, {{0, N, N}, {0, 2, N}, {0, 1, N}}), XStrmObj::Other},
    };
    const std::vector<uint8_t> before = Written();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ibstream is(c.bytes);
        try {
            is >> tree;
            ADD_FAILURE() << "accepted";
        } catch (const XStrmObj& e) {
            EXPECT_EQ(e.Reason(), c.reason) << e.why();
        }
        EXPECT_EQ(Written(), before);
    }
    // Cut anywhere, the good tree is refused and the old one stays.
    const std::vector<uint8_t> good = TreeBytes(0, {{0, 1, 2}, {1, N, N}, {N, N, N}});
    {
        ibstream is(good);
        BSPTree t;
        EXPECT_NO_THROW(is >> t);
    }
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        ibstream is(good.data(), cut);
        EXPECT_THROW(is >> tree, XStrmObj);
        EXPECT_EQ(Written(), before);
    }
}

TEST_F(BSPTest, WritingRefusesWhatTheRecordCannotHold) {
    BuildCross();
    tree[1]->x1 = 40000;
    EXPECT_THROW(Written(), XStrmObj);
    tree[1]->x1 = -500;
    tree.root = nullptr;  // nodes, but no root among them
    EXPECT_THROW(Written(), XStrmObj);
}

TEST_F(BSPTest, LinkTurnsNoneAndStrayIndicesIntoNull) {
    BuildCross();
    const std::vector<uint8_t> bytes = Written();
    BSPTree back;
    CurrentBSPTree = &back;
    ibstream is(bytes);
    is >> back;
    back[1]->storedWall = 7;  // set in memory past the wall list
    back.Link();
    EXPECT_EQ(back[1]->wall, nullptr);
    EXPECT_EQ(back[1]->front, nullptr);
    EXPECT_EQ(back[2]->wall, walls[2]);
}

TEST_F(BSPTest, SetFromWallTakesTheWallsEnds) {
    TestWall* w = AddWall();
    w->x1 = 1;
    w->z1 = 2;
    w->x2 = 7;
    w->z2 = 5;
    w->flags = 0x1234;
    BSPNode n;
    n.textureOffset = 9;
    n.SetFromWall(w);
    EXPECT_EQ(n.x1, 1);
    EXPECT_EQ(n.z2, 5);
    EXPECT_EQ(n.slope, 3 * 65536 / 6);
    EXPECT_EQ(n.wallFlags, 0x1234u);
    EXPECT_EQ(n.textureOffset, 0);
    EXPECT_EQ(n.wall, w);
}

}  // namespace

namespace {

// A node below the root whose ends are given; the root's line runs from
// (0, 0) to (100, 30), front above it.
struct OverhangCase {
    const char* name;
    bool inFront;  // the node is the root's front child
    int32_t x1, z1, x2, z2;
    uint8_t ends;  // which ends lie beyond the root's line
};

TEST_F(BSPTest, OverhangsAreTheEndsBeyondASplitterAbove) {
    const OverhangCase cases[] = {
        {"above, in front", true, 10, 10, 40, 40, 0},
        {"end 1 on the line", true, 10, 3, 40, 40, 0},
        {"end 1 a hair below, in front", true, 10, 2, 40, 40, 1},
        {"end 2 a hair below, in front", true, 40, 40, 50, 14, 2},
        {"end 2 a hair above, behind", false, 40, 0, 50, 16, 2},
        {"wholly below, in front", true, 20, 0, 30, 1, 3},
    };
    for (const OverhangCase& c : cases) {
        SCOPED_TRACE(c.name);
        tree.Clear();
        BSPNode* root = Node(tree, 0, 0, 100, 30, nullptr);
        BSPNode* n = Node(tree, c.x1, c.z1, c.x2, c.z2, nullptr);
        (c.inFront ? root->front : root->back) = n;
        tree.root = root;
        tree.FindOverhangs();
        EXPECT_EQ(root->overhangEnds, 0);
        EXPECT_EQ(n->overhangEnds, c.ends);
        // An overhanging part reaches at least to the root's line; a node
        // wholly beyond it overhangs from end to end.
        auto side = [](int32_t x, int32_t z) { return int64_t(100) * z - int64_t(30) * x; };
        if (c.ends == 3) {
            EXPECT_EQ(std::make_pair(n->overX1, n->overZ1), std::make_pair(c.x2, c.z2));
            EXPECT_EQ(std::make_pair(n->overX2, n->overZ2), std::make_pair(c.x1, c.z1));
        } else if (c.ends == 1) {
            EXPECT_LE(side(n->overX1, n->overZ1) * side(c.x1, c.z1), 0);
        } else if (c.ends == 2) {
            EXPECT_LE(side(n->overX2, n->overZ2) * side(c.x2, c.z2), 0);
        }
    }
}

}  // namespace
