// The BSP tree of a sub-map: an owning list of nodes and the root.
#pragma once

#include "foundation/stream.h"
#include "foundation/vector.h"

class BSPNode {
public:
    static StreamableClass Class;

    BSPNode() = default;
    virtual ~BSPNode() = default;
    BSPNode(const BSPNode&) = delete;
    BSPNode& operator=(const BSPNode&) = delete;

    // Stored indices of children and wall become pointers into the current
    // sub-map's tree and wall list.
    virtual void Link() {}
    virtual void Unlink() {}
};

// Built with capacity 0 and growth 1; deleting or clearing it deletes the nodes.
class BSPTree : public IVector<BSPNode> {
public:
    static StreamableClass Class;

    BSPTree() : IVector<BSPNode>(0, 1) {}
    BSPTree(const BSPTree&) = delete;
    BSPTree& operator=(const BSPTree&) = delete;

    // Deletes every node; no root.
    void Clear();
    // BSPNode::Link / Unlink of every node in list order.
    void Link();
    void Unlink();

    BSPNode* root = nullptr;
};
