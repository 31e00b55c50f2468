#include "engine/map/bsptree.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/map/current.h"
#include "engine/objects/wall.h"

StreamableClass BSPNode::Class("BSPNode", nullptr, 0);
StreamableClass BSPTree::Class("BSPTree", nullptr, 0);

namespace {

// The smallest node record: frame, five s16, two Rect records, three u16.
constexpr size_t NodeRecordSize = 3 + 5 * 2 + 2 * (3 + 4 * 2) + 3 * 2;

// More steps than any tree a file can hold: a bound that keeps a damaged
// tree built in memory from looping.
constexpr uint32_t MaxLocateSteps = 0x10000;

uint16_t IndexIn(const std::unordered_map<const void*, uint32_t>& index, const void* p) {
    if (!p) return BSPNode::NoIndex;
    auto it = index.find(p);
    return it == index.end() ? BSPNode::NoIndex : static_cast<uint16_t>(it->second);
}

}  // namespace

// ---------------------------------------------------------------- BSPNode

int64_t BSPNode::Slope(int32_t ax1, int32_t az1, int32_t ax2, int32_t az2) {
    if (ax1 == ax2) return VerticalSlope;
    const int64_t dz = static_cast<int64_t>(az2) - az1;
    const int64_t dx = static_cast<int64_t>(ax2) - ax1;
    return dz * 65536 / dx;  // C++ division truncates toward zero
}

void BSPNode::SetSplitter(int32_t ax1, int32_t az1, int32_t ax2, int32_t az2) {
    x1 = ax1;
    z1 = az1;
    x2 = ax2;
    z2 = az2;
    slope = Slope(x1, z1, x2, z2);
}

void BSPNode::SetFromWall(Wall* w) {
    wall = w;
    textureOffset = 0;
    if (!w) return;
    SetSplitter(w->x1, w->z1, w->x2, w->z2);
    wallFlags = w->flags;
}

int BSPNode::PointSide(int32_t x, int32_t z) const {
    if (x1 == x2) return x <= x1 ? 1 : 0;
    if (z1 == z2) return z >= z1 ? 1 : 0;
    // The product in 128 bits: the slope of a steep splitter times a long
    // distance does not fit 64; the shift is arithmetic.
    const __int128 rise = static_cast<__int128>(slope) * (static_cast<int64_t>(x) - x1);
    const __int128 lineZ = z1 + (rise >> 16);
    return z >= lineZ ? 1 : 0;
}

int BSPNode::ExactSide(int32_t x, int32_t z) const {
    const int64_t dx = int64_t(x2) - x1, dz = int64_t(z2) - z1;
    // A splitter of no length has no line; the compiler sorted the nodes
    // below it by the vertical rule, so the walk takes the eye's side by it.
    if (dx == 0 && dz == 0) return x <= x1 ? 1 : 0;
    const int64_t cross = dx * (int64_t(z) - z1) - dz * (int64_t(x) - x1);
    if (cross == 0) return 1;  // on the line: in front
    // Above the line is to the left of a segment running toward +x; the
    // front of a vertical one, at smaller x, to the left of one toward +z.
    const bool leftIsFront = dx > 0 || (dx == 0 && dz > 0);
    return (cross > 0) == leftIsFront ? 1 : 0;
}

bool BSPNode::SidesSwapped() const {
    if (x1 != x2 || !wall || wall->x1 == wall->x2) return false;
    return (int64_t(wall->z2) - wall->z1 < 0) != (int64_t(wall->x2) - wall->x1 < 0);
}

Room* BSPNode::Locate(int32_t x, int32_t z) const {
    const BSPNode* n = this;
    for (uint32_t steps = 0; steps < MaxLocateSteps; ++steps) {
        const int side = n->PointSide(x, z);
        const BSPNode* child = side ? n->front : n->back;
        if (!child) return n->wall ? n->wall->GetRoom(static_cast<Wall::Side>(n->WallSideOf(side))) : nullptr;
        n = child;
    }
    return nullptr;
}

void BSPNode::Link() {
    BSPTree* tree = CurrentBSPTree;
    auto node = [tree](uint16_t i) -> BSPNode* { return tree && i < tree->Count() ? (*tree)[i] : nullptr; };
    front = node(storedFront);
    back = node(storedBack);
    wall = CurrentWalls && storedWall < CurrentWalls->Count() ? (*CurrentWalls)[storedWall] : nullptr;
    wallFlags = wall ? wall->flags : 0;
}

void BSPNode::Read(ibstream& is, uint8_t) {
    const int32_t ax1 = is.ReadS16();
    const int32_t az1 = is.ReadS16();
    const int32_t ax2 = is.ReadS16();
    const int32_t az2 = is.ReadS16();
    SetSplitter(ax1, az1, ax2, az2);
    textureOffset = is.ReadS16();
    is >> frontBox >> backBox;
    storedWall = is.ReadU16();
    storedFront = is.ReadU16();
    storedBack = is.ReadU16();
    wall = nullptr;
    front = back = nullptr;
}

void BSPNode::Write(obstream& os, uint16_t wallIndex, uint16_t frontIndex, uint16_t backIndex) const {
    os.WriteS16Checked(x1, "a BSP splitter");
    os.WriteS16Checked(z1, "a BSP splitter");
    os.WriteS16Checked(x2, "a BSP splitter");
    os.WriteS16Checked(z2, "a BSP splitter");
    os.WriteS16Checked(textureOffset, "a BSP texture offset");
    os << frontBox << backBox;
    os.WriteU16(wallIndex);
    os.WriteU16(frontIndex);
    os.WriteU16(backIndex);
}

// ---------------------------------------------------------------- BSPTree

void BSPTree::Clear() {
    Flush(Delete);
    root = nullptr;
}

void BSPTree::Link() {
    for (BSPNode* n : *this) n->Link();
    FindOverhangs();
}

namespace {

// Which side of node a's line the point is on, in the sense of a child of a
// on `side` (1 front, 0 back): above 0 beyond the line (on the other
// child's side), 0 on it, below 0 on its own side.
int64_t Beyond(const BSPNode& a, int side, int32_t x, int32_t z) {
    const int64_t dx = int64_t(a.x2) - a.x1, dz = int64_t(a.z2) - a.z1;
    const int64_t cross = dx * (int64_t(z) - a.z1) - dz * (int64_t(x) - a.x1);
    const bool leftIsFront = dx > 0 || (dx == 0 && dz > 0);
    const int64_t front = leftIsFront ? cross : -cross;  // > 0 in front, as ExactSide
    return side ? -front : front;
}

// n's end (ex, ez) towards (fx, fz) against the splitters above it: the
// point of the segment at least as far from the end as every line the end
// lies beyond, or false when it lies beyond none.
bool OverhangOf(const std::vector<std::pair<const BSPNode*, int>>& path, int32_t ex, int32_t ez, int32_t fx,
                int32_t fz, int32_t& ox, int32_t& oz) {
    // The farthest crossing as the fraction num / den of the way to (fx, fz).
    __int128 num = 0, den = 1;
    bool any = false;
    for (auto [a, side] : path) {
        const int64_t be = Beyond(*a, side, ex, ez);
        if (be <= 0) continue;
        const int64_t bf = Beyond(*a, side, fx, fz);
        any = true;
        if (bf >= 0) {  // the whole segment lies beyond
            num = den = 1;
            break;
        }
        // The line is crossed be / (be - bf) of the way.
        if (__int128(be) * den > num * (__int128(be) - bf)) num = be, den = __int128(be) - bf;
    }
    if (!any) return false;
    // Rounded away from the end, so that the point is not nearer to it.
    auto along = [&](int64_t d) {
        const __int128 p = __int128(d) * num;
        const __int128 q = p / den;
        return static_cast<int32_t>(q * den == p ? q : (p < 0 ? q - 1 : q + 1));
    };
    ox = ex + along(int64_t(fx) - ex);
    oz = ez + along(int64_t(fz) - ez);
    return true;
}

}  // namespace

void BSPTree::FindOverhangs() {
    for (BSPNode* n : *this) n->overhangEnds = 0;
    if (!root) return;
    // Depth first without recursion: each node with the splitters above it
    // and the side of each it lies on.
    struct Todo {
        BSPNode* node;
        size_t depth;
        const BSPNode* parent;
        int side;
    };
    std::vector<std::pair<const BSPNode*, int>> path;
    std::vector<Todo> todo{{root, 0, nullptr, 0}};
    size_t visited = 0;
    while (!todo.empty() && visited++ <= Count()) {
        const Todo t = todo.back();
        todo.pop_back();
        path.resize(t.depth ? t.depth - 1 : 0);
        if (t.parent) path.push_back({t.parent, t.side});
        BSPNode& n = *t.node;
        if (OverhangOf(path, n.x1, n.z1, n.x2, n.z2, n.overX1, n.overZ1)) n.overhangEnds |= 1;
        if (OverhangOf(path, n.x2, n.z2, n.x1, n.z1, n.overX2, n.overZ2)) n.overhangEnds |= 2;
        if (n.back) todo.push_back({n.back, t.depth + 1, &n, 0});
        if (n.front) todo.push_back({n.front, t.depth + 1, &n, 1});
    }
}

void BSPTree::Unlink() {
    for (BSPNode* n : *this) n->Unlink();
}

Room* BSPTree::Locate(int32_t x, int32_t z) const { return root ? root->Locate(x, z) : nullptr; }

void BSPTree::Read(ibstream& is, uint8_t) {
    ibstream::Reading r(is, "BSPTree");
    const uint16_t n = is.ReadU16();
    uint16_t rootIndex = BSPNode::NoIndex;
    if (n) {
        rootIndex = is.ReadU16();
        if (rootIndex >= n) is.Fail("Bad root index reading BSPTree");
    }
    is.Need(static_cast<size_t>(n) * NodeRecordSize);
    std::vector<std::unique_ptr<BSPNode>> nodes;
    nodes.reserve(n);
    const uint32_t wallCount = CurrentWalls ? CurrentWalls->Count() : 0x10000;
    {
        ibstream::Reading rn(is, "BSPNode");
        for (uint32_t i = 0; i < n; ++i) {
            auto node = std::make_unique<BSPNode>();
            node->Read(is, ReadFrame(is, BSPNode::Class));
            auto badChild = [n](uint16_t c) { return c != BSPNode::NoIndex && c >= n; };
            if (badChild(node->storedFront) || badChild(node->storedBack))
                is.Fail("Bad child index reading BSPNode");
            if (node->storedWall != BSPNode::NoIndex && node->storedWall >= wallCount)
                is.Fail("Bad wall index reading BSPNode");
            nodes.push_back(std::move(node));
        }
    }
    // Every node has at most one parent and the root none; walking down from
    // the nodes without a parent must then reach every node, or some nodes
    // form a ring.
    std::vector<uint8_t> parents(n, 0);
    for (const auto& node : nodes)
        for (uint16_t c : {node->storedFront, node->storedBack})
            if (c != BSPNode::NoIndex && ++parents[c] > 1) is.Fail("BSP node with two parents reading BSPTree");
    if (n && parents[rootIndex]) is.Fail("BSP tree cycle reading BSPTree");
    std::vector<uint8_t> seen(n, 0);
    std::vector<uint16_t> todo;
    size_t reached = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (parents[i]) continue;
        todo.push_back(static_cast<uint16_t>(i));
        while (!todo.empty()) {
            const uint16_t k = todo.back();
            todo.pop_back();
            seen[k] = 1;
            ++reached;
            for (uint16_t c : {nodes[k]->storedFront, nodes[k]->storedBack})
                if (c != BSPNode::NoIndex) todo.push_back(c);
        }
    }
    if (reached != n) is.Fail("BSP tree cycle reading BSPTree");

    Clear();
    if (n > limit) Resize(n);
    for (auto& node : nodes) Add(node.release());
    root = n ? (*this)[rootIndex] : nullptr;
}

void BSPTree::Write(obstream& os) const {
    const uint32_t n = Count();
    if (n > 0xFFFE) throw XStrmObj(XStrmObj::Other, "Too many BSP nodes writing BSPTree");
    std::unordered_map<const void*, uint32_t> nodeIndex;
    nodeIndex.reserve(n);
    for (uint32_t i = 0; i < n; ++i) nodeIndex.emplace((*this)[i], i);
    std::unordered_map<const void*, uint32_t> wallIndex;
    if (CurrentWalls) {
        const uint32_t walls = CurrentWalls->Count() < 0xFFFF ? CurrentWalls->Count() : 0xFFFF;
        wallIndex.reserve(walls);
        for (uint32_t i = 0; i < walls; ++i) wallIndex.emplace((*CurrentWalls)[i], i);
    }
    os.WriteU16(static_cast<uint16_t>(n));
    if (n) {
        const uint16_t r = IndexIn(nodeIndex, root);
        if (r == BSPNode::NoIndex) throw XStrmObj(XStrmObj::Other, "BSP root not in its tree writing BSPTree");
        os.WriteU16(r);
    }
    for (uint32_t i = 0; i < n; ++i) {
        const BSPNode* node = (*this)[i];
        WriteFrame(os, BSPNode::Class);
        node->Write(os, IndexIn(wallIndex, node->wall), IndexIn(nodeIndex, node->front), IndexIn(nodeIndex, node->back));
    }
}

ibstream& operator>>(ibstream& is, BSPTree& tree) {
    ibstream::Reading r(is, "BSPTree");
    tree.Read(is, ReadFrame(is, BSPTree::Class));
    return is;
}

obstream& operator<<(obstream& os, const BSPTree& tree) {
    WriteFrame(os, BSPTree::Class);
    tree.Write(os);
    return os;
}
