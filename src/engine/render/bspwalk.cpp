/*
 * Walks a BSP tree from near to far with an explicit stack of frames. Each frame is met twice:
 * first it picks the eye's side and pushes the near child, then it is popped, hands over its wall
 * and pushes the far child. Closed columns end the work early at each stage.
 */
#include "engine/render/bspwalk.h"

#include "engine/game/gamestate.h"
#include "engine/map/bsptree.h"
#include "engine/objects/wall.h"
#include "engine/render/camera.h"

int BSPWalk::ViewerSide(const BSPNode& node) { return node.ExactSide(TheCamera.eyeX, TheCamera.eyeZ); }

void BSPWalk::BuildDrawTable(const BSPTree& tree, const BSPView& view) {
    if (!tree.root) {
        GameAbort = 1;
        throw xmsg("BSPTree::BuildDrawTable - Empty tree");
    }
    Visit(tree, tree.root, view);
}

void BSPWalk::Visit(const BSPTree& tree, BSPNode* node, const BSPView& view) {
    if (!node) return;
    // A walk never holds more frames than there are nodes (the far child
    // replaces its parent's frame), plus the first.
    if (stack_.size() < static_cast<size_t>(tree.Count()) + 1) stack_.resize(static_cast<size_t>(tree.Count()) + 1);
    size_t sp = 0;
    stack_[sp++] = {node, 0, false};
    while (sp) {
        Frame& f = stack_[sp - 1];
        BSPNode* n = f.node;
        if (!f.nearDone) {
            if (!view.AnyColumnOpen()) {
                --sp;
                continue;
            }
            f.side = ViewerSide(*n);
            f.nearDone = true;
            BSPNode* nearChild = f.side ? n->front : n->back;
            const Rect& nearBox = f.side ? n->frontBox : n->backBox;
            if (nearChild && view.BoxInViewCone(nearBox)) {
                // Resizing may move the frames, so f must not be used after this.
                if (sp == stack_.size()) stack_.resize(stack_.size() * 2);  // a tree built in memory
                stack_[sp++] = {nearChild, 0, false};
            }
            continue;
        }
        // Copied out because a far child pushed below reuses this frame's slot.
        const int side = f.side;
        --sp;
        if (!view.AnyColumnOpen()) continue;
        if (n->wall) {
            BSPVisit v{n, static_cast<uint32_t>(side), n->textureOffset};
            n->wall->BuildTable(&v);
            // The wall just built may have closed the last open column.
            if (!view.AnyColumnOpen()) continue;
        }
        BSPNode* farChild = side ? n->back : n->front;
        const Rect& farBox = side ? n->backBox : n->frontBox;
        if (farChild && view.BoxInViewCone(farBox)) stack_[sp++] = {farChild, 0, false};
    }
}
