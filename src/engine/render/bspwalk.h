// The renderer's walk of a sub-map's BSP tree: front to back from the eye,
// handing each node's wall to its BuildTable entry while some column of the
// current draw table is still open.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/rect.h"

class BSPNode;
class BSPTree;

// What a node hands to its wall's BuildTable entry: the wall draws the
// node's splitter segment, on the eye's side, adding the node's texture
// offset to its own.
struct BSPVisit {
    BSPNode* node = nullptr;
    uint32_t viewerSide = 1;  // 1 front, 0 back
    int32_t textureOffset = 0;
};

// What the walk asks of the frame being built; the renderer supplies it.
class BSPView {
public:
    virtual ~BSPView() = default;
    // Some column of the current draw table is still open (not yet closed
    // by a solid wall).
    virtual bool AnyColumnOpen() const = 0;
    // The box (map units, top >= bottom) may be seen from the eye.
    virtual bool BoxInViewCone(const Rect& box) const = 0;
};

class BSPWalk {
public:
    // The renderer's entry for one sub-map, after it set up the view cone:
    // the front-to-back walk from the tree's root. With no root, sets
    // GameAbort and throws xmsg "BSPTree::BuildDrawTable - Empty tree".
    void BuildDrawTable(const BSPTree& tree, const BSPView& view);
    // The walk below a node of the tree: nothing when every
    // column is closed; else the near child (when its box may be seen), the
    // node's wall, the far child (when its box may be seen), each only while
    // a column is open. Runs without recursion and, once the stack is sized,
    // without allocation.
    void Visit(const BSPTree& tree, BSPNode* node, const BSPView& view);

    // The side of the camera's eye: 1 front, 0 back.
    static int ViewerSide(const BSPNode& node);

private:
    struct Frame {
        BSPNode* node;
        int side;
        bool nearDone;
    };
    std::vector<Frame> stack_;
};
