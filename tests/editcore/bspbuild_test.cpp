#include "editcore/bspbuild.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "editcore/editworld.h"
#include "editcore/mapedit.h"
#include "editcore/mapgen.h"
#include "support/goldenframes.h"
#include "engine/map/bsptree.h"
#include "foundation/except.h"

namespace {

class BSPBuildTest : public EditWorld {
protected:
    BSPTree& Tree() { return Sub().tree; }
    void Build() { BuildBSPTree(Tree(), Sub().walls); }

    static void Subtree(const BSPNode* n, std::vector<const BSPNode*>& out) {
        if (!n) return;
        out.push_back(n);
        Subtree(n->front, out);
        Subtree(n->back, out);
    }
};

struct Seg {
    int32_t x1, z1, x2, z2;
};

std::unique_ptr<BSPNode> Node(const Seg& g) {
    auto n = std::make_unique<BSPNode>();
    n->SetSplitter(g.x1, g.z1, g.x2, g.z2);
    return n;
}

TEST(SplitterScore, ImbalanceTermAndAxisBonus) {
    struct Case {
        bool axis;
        uint32_t front, back, split, k;
        int64_t score;
    } cases[] = {
        {true, 5, 5, 0, 11, 0},
        {false, 5, 5, 0, 11, 10},       // diagonal candidates score 10 more
        {true, 5, 5, 2, 11, 400},       // 200 per cut
        {true, 8, 0, 0, 10, 80},        // b = 80 adds 80
        {true, 81, 0, 0, 100, 50},      // b = 81 adds 50 x 81 - 4000
        {true, 82, 0, 0, 100, 100},
        {true, 10, 0, 0, 10, 1000},     // b = 100
        {false, 0, 3, 1, 7, 10 + 200 + 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitterScore(c.axis, c.front, c.back, c.split, c.k), c.score)
            << c.front << "/" << c.back << "/" << c.split << " of " << c.k;
}

TEST(NodeTests, SidesAndSpans) {
    const auto hp = Node({0, 0, 100, 0}), vp = Node({0, 0, 0, 100}), dp = Node({0, 0, 100, 100});
    const BSPNode &h = *hp, &v = *vp, &d = *dp;
    struct Case {
        const BSPNode* s;
        Seg g;
        bool front, spans;
    } cases[] = {
        {&h, {10, 5, 20, 50}, true, false},
        {&h, {10, -5, 20, -50}, false, false},
        {&h, {10, 0, 20, 50}, true, false},    // one end on the line: the other end's side
        {&h, {10, -50, 10, 0}, false, false},
        {&h, {10, -50, 10, 50}, false, true},
        {&h, {0, 0, 0, 50}, true, false},      // shares an end point
        {&h, {100, 0, 200, -50}, false, false},  // shares the second end point: never cut
        {&v, {-10, 5, -1, 5}, true, false},    // smaller x is in front
        {&v, {1, 5, 10, 5}, false, false},
        {&v, {-10, 5, 10, 5}, false, true},
        {&v, {0, 5, 10, 5}, false, false},     // touches the line
        {&d, {0, 50, 40, 90}, true, false},    // above the diagonal
        {&d, {50, 0, 90, 40}, false, false},
        {&d, {0, 50, 50, 0}, false, true},
        {&d, {200, 200, 300, 300}, true, false},  // on the prolonged line
    };
    for (const Case& c : cases) {
        const auto n = Node(c.g);
        EXPECT_EQ(NodeInFront(*n, *c.s), c.front) << c.g.x1 << "," << c.g.z1 << " " << c.g.x2 << "," << c.g.z2;
        EXPECT_EQ(NodeSpans(*n, *c.s), c.spans) << c.g.x1 << "," << c.g.z1 << " " << c.g.x2 << "," << c.g.z2;
    }
}

TEST_F(BSPBuildTest, OneWallGivesOneLeafWithEmptyBoxes) {
    NewWall(0, 0, 100, 0);
    Build();
    ASSERT_EQ(Tree().Count(), 1u);
    const BSPNode* r = Tree().root;
    EXPECT_EQ(r, Tree()[0]);
    EXPECT_EQ(r->front, nullptr);
    EXPECT_EQ(r->back, nullptr);
    EXPECT_EQ(r->wall, (*CurrentWalls)[0]);
    const Rect empty{-1, 0, 0, -1};  // the low 16 bits of the start values
    EXPECT_EQ(r->frontBox, empty);
    EXPECT_EQ(r->backBox, empty);
}

TEST_F(BSPBuildTest, StoredInReversePreOrderRootLast) {
    Wall* below = NewWall(0, -50, 100, -50);
    Wall* mid = NewWall(0, 0, 100, 0);
    Wall* above = NewWall(0, 50, 100, 50);
    Build();
    ASSERT_EQ(Tree().Count(), 3u);
    EXPECT_EQ(Tree()[2]->wall, mid);
    EXPECT_EQ(Tree()[1]->wall, above);  // front child
    EXPECT_EQ(Tree()[0]->wall, below);  // back child
    EXPECT_EQ(Tree().root->front, Tree()[1]);
    EXPECT_EQ(Tree().root->back, Tree()[0]);
    EXPECT_EQ(Tree().root->frontBox, (Rect{0, 50, 100, 50}));
    EXPECT_EQ(Tree().root->backBox, (Rect{0, -50, 100, -50}));
}

TEST_F(BSPBuildTest, EqualScoresGoToTheFirstWall) {
    // Two parallel walls score the same; the list runs from the last wall to
    // the first and the last candidate examined wins.
    Wall* first = NewWall(0, 0, 100, 0);
    NewWall(0, 50, 100, 50);
    Build();
    EXPECT_EQ(Tree().root->wall, first);
    EXPECT_EQ(Tree().root->front->wall, (*CurrentWalls)[1]);
}

TEST_F(BSPBuildTest, DiagonalCandidatesLoseTiesToAxisParallelOnes) {
    // Two walls that do not see each other's lines: both all-in-front or
    // all-behind with the same imbalance; the diagonal one scores 10 more.
    NewWall(0, 0, 100, 0);
    Wall* diag = NewWall(200, 10, 300, 110);
    (void)diag;
    Build();
    EXPECT_EQ(Tree().root->wall, (*CurrentWalls)[0]);
    std::swap((*CurrentWalls)[0], (*CurrentWalls)[1]);
    Build();
    EXPECT_EQ(Tree().root->wall, (*CurrentWalls)[1]);  // still the horizontal wall
}

TEST_F(BSPBuildTest, SplitCasesPutEachPieceOnItsSide) {
    struct Case {
        int32_t s[4];
        int32_t n[4];
        int32_t cut[2];
    } cases[] = {
        {{0, -100, 0, 100}, {-50, 10, 50, 10}, {0, 10}},     // vertical / horizontal
        {{0, -100, 0, 100}, {-50, -50, 50, 50}, {0, 0}},     // vertical / diagonal
        {{-100, 0, 100, 0}, {10, -50, 10, 50}, {10, 0}},     // horizontal / vertical
        {{-100, 0, 100, 0}, {-50, -50, 50, 50}, {0, 0}},     // horizontal / rising diagonal
        {{-100, 0, 100, 0}, {-50, 50, 50, -50}, {0, 0}},     // horizontal / falling diagonal
        {{-100, -100, 100, 100}, {20, -50, 20, 50}, {20, 20}},   // diagonal / vertical
        {{-100, -100, 100, 100}, {-50, 20, 50, 20}, {20, 20}},   // rising diagonal / horizontal
        {{-100, 100, 100, -100}, {-50, 20, 50, 20}, {-20, 20}},  // falling diagonal / horizontal
        {{-100, -100, 100, 100}, {-50, 50, 50, -50}, {0, 0}},    // diagonal / diagonal
    };
    for (const Case& c : cases) {
        Sub().walls.Flush(myShouldDelete::Delete);
        Wall* s = NewWall(c.s[0], c.s[1], c.s[2], c.s[3]);
        Wall* n = NewWall(c.n[0], c.n[1], c.n[2], c.n[3]);
        // Several copies of s make it the splitter for certain.
        NewWall(c.s[0], c.s[1], c.s[2], c.s[3]);
        Build();
        ASSERT_EQ(Tree().root->wall, s) << c.n[0];
        std::vector<const BSPNode*> front, back;
        Subtree(Tree().root->front, front);
        Subtree(Tree().root->back, back);
        const BSPNode* pieces[2] = {nullptr, nullptr};
        for (const BSPNode* p : front)
            if (p->wall == n) pieces[0] = p;
        for (const BSPNode* p : back)
            if (p->wall == n) pieces[1] = p;
        ASSERT_TRUE(pieces[0] && pieces[1]) << c.n[0];
        for (const BSPNode* p : pieces) {
            EXPECT_TRUE((p->x1 == c.cut[0] && p->z1 == c.cut[1]) || (p->x2 == c.cut[0] && p->z2 == c.cut[1]));
        }
        EXPECT_TRUE(NodeInFront(*pieces[0], *Tree().root));
        EXPECT_FALSE(NodeInFront(*pieces[1], *Tree().root));
        // The pieces chain end to end and the second carries the first's length.
        const BSPNode* a = pieces[0]->x1 == n->x1 && pieces[0]->z1 == n->z1 ? pieces[0] : pieces[1];
        const BSPNode* b = a == pieces[0] ? pieces[1] : pieces[0];
        EXPECT_EQ(a->x2, b->x1);
        EXPECT_EQ(a->z2, b->z1);
        EXPECT_EQ(a->textureOffset, 0);
        EXPECT_EQ(b->textureOffset, static_cast<int32_t>(std::hypot(a->x2 - a->x1, a->z2 - a->z1)));
    }
}

TEST_F(BSPBuildTest, APieceCutFromAPieceCarriesTheSummedOffset) {
    Wall* w = NewWall(0, 0, 300, 0);
    for (int i = 0; i < 3; ++i) {
        NewWall(100, -50, 100, 50);
        NewWall(200, -50, 200, 50);
    }
    Build();
    std::vector<const BSPNode*> all;
    Subtree(Tree().root, all);
    int pieces = 0;
    for (const BSPNode* p : all)
        if (p->wall == w) {
            ++pieces;
            EXPECT_EQ(p->textureOffset, p->x1) << p->x1;
        }
    EXPECT_EQ(pieces, 3);
}

// ---------------------------------------------------------- generated maps

struct GenCase {
    const char* name;
    std::function<std::vector<mapgen::Probe>()> make;
};

class BSPPropertyTest : public BSPBuildTest, public ::testing::WithParamInterface<int> {};

void CheckTree(const BSPTree& tree, const std::vector<mapgen::Probe>& probes) {
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree[tree.Count() - 1], tree.root);
    std::vector<const BSPNode*> all;
    std::function<void(const BSPNode*, std::vector<const BSPNode*>&)> sub = [&](const BSPNode* n,
                                                                               std::vector<const BSPNode*>& out) {
        if (!n) return;
        out.push_back(n);
        sub(n->front, out);
        sub(n->back, out);
    };
    sub(tree.root, all);
    EXPECT_EQ(all.size(), tree.Count());  // every stored node in the tree, once
    for (const BSPNode* n : all) {
        // The node lies on its wall.
        const Wall* w = n->wall;
        ASSERT_NE(w, nullptr);
        for (auto [px, pz] : {std::pair{n->x1, n->z1}, std::pair{n->x2, n->z2}}) {
            const int64_t cross = static_cast<int64_t>(w->x2 - w->x1) * (pz - w->z1) -
                                  static_cast<int64_t>(w->z2 - w->z1) * (px - w->x1);
            const double len = std::hypot(w->x2 - w->x1, w->z2 - w->z1);
            EXPECT_LE(std::abs(cross) / len, 1.5);
            EXPECT_GE(px, w->x1);
            EXPECT_LE(px, w->x2);
        }
        std::vector<const BSPNode*> front, back;
        sub(n->front, front);
        sub(n->back, back);
        // Every end point lies on its side of the splitter's line, or within
        // a unit of the line: cut points are truncated to whole units.
        auto onSide = [&](int32_t x, int32_t z, int side) {
            if (n->PointSide(x, z) == side) return true;
            const double cross = static_cast<double>(n->x2 - n->x1) * (z - n->z1) -
                                 static_cast<double>(n->z2 - n->z1) * (x - n->x1);
            return std::abs(cross) / std::hypot(n->x2 - n->x1, n->z2 - n->z1) <= 1.5;
        };
        for (const BSPNode* f : front) {
            EXPECT_TRUE(onSide(f->x1, f->z1, 1) && onSide(f->x2, f->z2, 1));
            EXPECT_GE(f->x1, n->frontBox.left);
            EXPECT_LE(f->x2, n->frontBox.right);
            EXPECT_LE(std::max(f->z1, f->z2), n->frontBox.top);
            EXPECT_GE(std::min(f->z1, f->z2), n->frontBox.bottom);
        }
        for (const BSPNode* b : back) {
            EXPECT_TRUE(onSide(b->x1, b->z1, 0) && onSide(b->x2, b->z2, 0));
            EXPECT_GE(b->x1, n->backBox.left);
            EXPECT_LE(b->x2, n->backBox.right);
            EXPECT_LE(std::max(b->z1, b->z2), n->backBox.top);
            EXPECT_GE(std::min(b->z1, b->z2), n->backBox.bottom);
        }
    }
    // The pieces of every wall chain end to end from its first end to its
    // second, in the order of their texture offsets.
    std::map<const Wall*, std::vector<const BSPNode*>> pieces;
    for (const BSPNode* n : all) pieces[n->wall].push_back(n);
    for (auto& [w, list] : pieces) {
        std::sort(list.begin(), list.end(),
                  [](const BSPNode* a, const BSPNode* b) { return a->textureOffset < b->textureOffset; });
        EXPECT_EQ(list.front()->x1, w->x1);
        EXPECT_EQ(list.front()->z1, w->z1);
        EXPECT_EQ(list.back()->x2, w->x2);
        EXPECT_EQ(list.back()->z2, w->z2);
        for (size_t i = 1; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->x1, list[i - 1]->x2);
            EXPECT_EQ(list[i]->z1, list[i - 1]->z2);
        }
    }
    for (const mapgen::Probe& p : probes) EXPECT_EQ(tree.Locate(p.x, p.z), p.room) << p.x << "," << p.z;
}

std::vector<uint8_t> Bytes(const BSPTree& tree) {
    obstream os;
    os << tree;
    return os.Bytes();
}

TEST_P(BSPPropertyTest, GeneratedMapsCompileIntoSoundTrees) {
    std::vector<mapgen::Probe> probes;
    switch (GetParam()) {
        case 0: probes = mapgen::Grid(6, 128, false); break;
        case 1: probes = mapgen::Grid(5, 256, true, -600, 300); break;
        case 2: probes = mapgen::Ring(40, 2000); break;
        case 3: probes = mapgen::Grid(7, 100, true); break;
        case 4:
        case 5: {
            // A polygonal pillar room inside a square room: the pillar's
            // lines cut the outer walls.
            Room* outer = SquareRoom(-1000, -1000, 2000);
            const uint32_t first = CurrentWalls->Count();
            probes = mapgen::Ring(GetParam() == 4 ? 12 : 7, 400, 30, -20);
            for (uint32_t i = first; i < CurrentWalls->Count(); ++i) {
                Wall* w = (*CurrentWalls)[i];
                w->SetRoom(w->GetRoom(Wall::FrontSide) ? Wall::BackSide : Wall::FrontSide, outer);
            }
            probes.push_back({outer, -800, -800});
            probes.push_back({outer, 800, 700});
            probes.push_back({outer, 10, 600});
            probes.push_back({outer, -700, 0});
            break;
        }
    }
    Build();
    CheckTree(Tree(), probes);
    if (GetParam() >= 4) {
        EXPECT_GT(Tree().Count(), CurrentWalls->Count());  // walls were cut
    }

    // Deterministic, and the stored form reads back to the same bytes.
    const std::vector<uint8_t> first = Bytes(Tree());
    Build();
    EXPECT_EQ(Bytes(Tree()), first);
    BSPTree back;
    ibstream is(first);
    BSPTree* old = CurrentBSPTree;
    CurrentBSPTree = &back;
    is >> back;
    back.Link();
    CurrentBSPTree = old;
    EXPECT_EQ(Bytes(back), first);
    for (const mapgen::Probe& p : probes) EXPECT_EQ(back.Locate(p.x, p.z), p.room);
}

INSTANTIATE_TEST_SUITE_P(Maps, BSPPropertyTest, ::testing::Values(0, 1, 2, 3, 4, 5));

}  // namespace

namespace {

// The compiled trees of generated maps, as bytes, against the hashes the
// compiler gave before it scored candidates in parallel: any change in the
// splitters chosen, their order or a cut shows. Sizes of the benchmark's
// families, scaled down to keep the test quick, and the golden grid.
uint64_t Fnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

TEST_F(BSPBuildTest, CompiledTreesKeepTheirBytes) {
    struct Case {
        const char* name;
        void (*make)();
        uint32_t nodes;
        uint64_t hash;
    };
    const Case cases[] = {
        {"maze", [] { mapgen::Grid(31, 256, false, -20000, -20000); }, 1984, 0x9d6dacf106641167ull},
        {"diagonal grid", [] { mapgen::Grid(25, 256, true, -20000, -20000); }, 1925, 0x61ba489c28a6c452ull},
        {"ring", [] { mapgen::Ring(2000, 30000); }, 2001, 0xe692c1cbea579a8eull},
        {"tall diagonals", [] { mapgen::Grid(12, 300, true, -1000, 500, 170); }, 456, 0x03ac0ccdb28085a9ull},
        {"jittered lattice", [] { mapgen::Jittered(14, 256, 3); }, 828, 0xacc1ce9f5b513201ull},
        {"golden grid", [] { goldenframes::BuildGrid(nullptr, nullptr, nullptr, nullptr); }, 24, 0xf7d498e113440536ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sub().Clear();
        c.make();
        Build();
        const std::vector<uint8_t> bytes = Bytes(Tree());
        EXPECT_EQ(Tree().Count(), c.nodes);
        EXPECT_EQ(Fnv(bytes), c.hash);
    }
}

}  // namespace
