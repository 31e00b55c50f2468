/*
 * Clears the owning node list and passes link calls to each node.
 */
#include "engine/render/bsptree.h"

StreamableClass BSPNode::Class("BSPNode", nullptr, 0);
StreamableClass BSPTree::Class("BSPTree", nullptr, 0);

void BSPTree::Clear() {
    Flush(Delete);
    // Flush deleted the nodes root may point to.
    root = nullptr;
}

void BSPTree::Link() {
    for (BSPNode* n : *this) n->Link();
}

void BSPTree::Unlink() {
    for (BSPNode* n : *this) n->Unlink();
}
