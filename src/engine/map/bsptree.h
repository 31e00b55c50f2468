// The BSP tree of a sub-map: a binary space partition of its walls, built by
// the editor's compiler and stored with the sub-map. The renderer walks it
// front to back from the eye (render/bspwalk.h); the player and the things
// ask it which room holds a point.
//
// Side rule (the compiler assigns children and boxes by the same rule): a
// point is in front of a splitter when it lies above the line (larger z), or,
// for a vertical splitter, at smaller x; a point on the line is in front.
#pragma once

#include <cstdint>

#include "foundation/rect.h"
#include "foundation/stream.h"
#include "foundation/vector.h"

class Room;
class Wall;

class BSPNode {
public:
    // Self-framed record "BSPNode", version 0.
    static StreamableClass Class;
    // The slope of a vertical splitter.
    static constexpr int64_t VerticalSlope = 0x7FFFFFFF;
    // The file's "none" for wall and child indices.
    static constexpr uint16_t NoIndex = 0xFFFF;

    BSPNode() = default;
    virtual ~BSPNode() = default;
    BSPNode(const BSPNode&) = delete;
    BSPNode& operator=(const BSPNode&) = delete;

    // The room holding (x, z), whole map units, below this node: descends to
    // the child on the point's side; with no child there, the wall's room on
    // that side (none without a wall).
    virtual Room* Locate(int32_t x, int32_t z) const;
    // The stored child indices become nodes of CurrentBSPTree and the wall
    // index a wall of CurrentWalls; NoIndex (or an index past the list)
    // becomes none.
    virtual void Link();
    virtual void Unlink() {}

    // The body after the frame: splitter, texture offset, the two boxes and
    // the stored wall, front and back indices. The slope is computed.
    void Read(ibstream& is, uint8_t version);
    // The body; wall and children as their indices in wallIndex / nodeIndex
    // (NoIndex for none). Coordinates that do not fit 16 bits are refused.
    void Write(obstream& os, uint16_t wallIndex, uint16_t frontIndex, uint16_t backIndex) const;

    // For the compiler: splitter = the wall's end points, wall = the wall,
    // wallFlags = its flags, texture offset 0.
    void SetFromWall(Wall* w);
    // Sets the splitter and computes its slope.
    void SetSplitter(int32_t ax1, int32_t az1, int32_t ax2, int32_t az2);

    // 1 front, 0 back (the side rule above).
    int PointSide(int32_t x, int32_t z) const;
    // The same side taken exactly, without rounding the line's height at x
    // to whole units: PointSide may put a point within a unit of the line on
    // the other side. The walk takes the eye's side this way, so that the
    // order of the walk and the side a wall is drawn from agree with the
    // geometry the frame is drawn from.
    int ExactSide(int32_t x, int32_t z) const;
    // Whether the node's front is its wall's back side. Only a piece of a
    // descending wall that the compiler's whole-unit cut left vertical has
    // them swapped: the vertical rule puts its front at smaller x, where the
    // wall's own line has its back. The wall's rooms are taken by the wall's
    // sides.
    bool SidesSwapped() const;
    // The wall side (Wall::FrontSide 0, Wall::BackSide 1) of the node's side
    // `side` (1 front, 0 back).
    int WallSideOf(int side) const { return (side != 0) != SidesSwapped() ? 0 : 1; }

    // (z2 - z1) * 65536 / (x2 - x1), truncated toward zero and computed in
    // 64 bits; VerticalSlope when x1 = x2.
    static int64_t Slope(int32_t x1, int32_t z1, int32_t x2, int32_t z2);

    int32_t x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    int64_t slope = 0;
    int32_t textureOffset = 0;
    uint32_t wallFlags = 0;  // not stored
    // Not stored, found by BSPTree::FindOverhangs: cut points are truncated
    // to whole units and sides are taken from the 16.16 slope, so an end of
    // a segment may lie a fraction of a unit beyond the line of a splitter
    // above it, on the side the walk visits at the other time. Bit 0 says
    // end 1 does, bit 1 end 2; (overX1, overZ1) and (overX2, overZ2) are
    // points of the segment at least as far from that end as the farthest
    // of those lines: the part between overhangs its place in the order.
    uint8_t overhangEnds = 0;
    int32_t overX1 = 0, overZ1 = 0, overX2 = 0, overZ2 = 0;
    Wall* wall = nullptr;
    Rect frontBox, backBox;
    BSPNode* front = nullptr;
    BSPNode* back = nullptr;

    // The indices read from a file, until Link.
    uint16_t storedWall = NoIndex, storedFront = NoIndex, storedBack = NoIndex;
};

// Built with capacity 0 and growth 1; deleting or clearing it deletes the
// nodes. The stored order of the nodes is the list order.
class BSPTree : public IVector<BSPNode> {
public:
    // Self-framed record "BSPTree", version 0.
    static StreamableClass Class;

    BSPTree() : IVector<BSPNode>(0, 1) {}
    BSPTree(const BSPTree&) = delete;
    BSPTree& operator=(const BSPTree&) = delete;

    // Deletes every node; no root.
    void Clear();
    // BSPNode::Link / Unlink of every node in list order, with this tree's
    // sub-map current.
    void Link();
    void Unlink();
    // Marks the parts of segments that lie beyond a splitter above them
    // (BSPNode::overhangEnds); Link calls it, and so does the compiler.
    void FindOverhangs();

    // The room holding (x, z); none for an empty tree.
    Room* Locate(int32_t x, int32_t z) const;

    // The body after the frame: u16 count, the root's index (when there are
    // nodes), the node records. The child indices must lie in the list, the
    // wall indices in CurrentWalls (when one is published), and the nodes
    // below the root must form a tree (no node reached twice). All or
    // nothing: on error the tree is as it was.
    void Read(ibstream& is, uint8_t version);
    // The body; children and walls by their indices in this tree and in
    // CurrentWalls. More than 65534 nodes, or a root not in the list, is
    // refused.
    void Write(obstream& os) const;

    BSPNode* root = nullptr;

};

// The records with their frame (another id raises XStrmObj reason 2).
ibstream& operator>>(ibstream& is, BSPTree& tree);
obstream& operator<<(obstream& os, const BSPTree& tree);
