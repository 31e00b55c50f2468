// The renderer's walk of hand-built BSP trees: order, view-cone and column
// cut-offs, depth without recursion, and the empty tree.
#include "engine/render/bspwalk.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/except.h"
#include "support/bsptrees.h"

namespace {

using bsptrees::Node;
using bsptrees::Visits;

// A view whose columns close after a number of walls and whose cone takes
// every box but the rejected ones.
class TestView : public BSPView {
public:
    bool AnyColumnOpen() const override { return Visits().size() < wallsUntilClosed; }
    bool BoxInViewCone(const Rect& box) const override {
        for (const Rect& r : rejected)
            if (r == box) return false;
        return true;
    }
    size_t wallsUntilClosed = 1000;
    std::vector<Rect> rejected;
};

class BSPWalkTest : public bsptrees::BSPTest {};

TEST_F(BSPWalkTest, WalkGoesFrontToBackFromTheEye) {
    BuildCross();
    TestView view;
    TheCamera.eyeX = -50;
    TheCamera.eyeZ = 200;  // in front of the root and of its front child
    BSPWalk().BuildDrawTable(tree, view);
    ASSERT_EQ(Visits().size(), 3u);
    EXPECT_EQ(Visits()[0].node, tree[1]);
    EXPECT_EQ(Visits()[0].viewerSide, 1u);
    EXPECT_EQ(Visits()[1].node, tree[0]);
    EXPECT_EQ(Visits()[2].node, tree[2]);
    EXPECT_EQ(Visits()[2].viewerSide, 1u);  // (-50, 200) is above z = -100

    Visits().clear();
    TheCamera.eyeX = 300;
    TheCamera.eyeZ = -300;  // behind the root, behind its back child
    tree[0]->textureOffset = 17;
    BSPWalk().BuildDrawTable(tree, view);
    ASSERT_EQ(Visits().size(), 3u);
    EXPECT_EQ(Visits()[0].node, tree[2]);
    EXPECT_EQ(Visits()[0].viewerSide, 0u);
    EXPECT_EQ(Visits()[1].node, tree[0]);
    EXPECT_EQ(Visits()[1].viewerSide, 0u);
    EXPECT_EQ(Visits()[1].textureOffset, 17);
    EXPECT_EQ(Visits()[2].node, tree[1]);
}

TEST_F(BSPWalkTest, WalkSkipsBoxesOutOfViewAndStopsWhenColumnsClose) {
    BuildCross();
    TheCamera.eyeX = -50;
    TheCamera.eyeZ = 200;
    TestView view;
    view.rejected = {tree[0]->backBox};
    BSPWalk().BuildDrawTable(tree, view);
    ASSERT_EQ(Visits().size(), 2u);
    EXPECT_EQ(Visits()[1].node, tree[0]);

    Visits().clear();
    view.rejected.clear();
    view.wallsUntilClosed = 1;  // the first wall closes every column
    BSPWalk().BuildDrawTable(tree, view);
    ASSERT_EQ(Visits().size(), 1u);
    EXPECT_EQ(Visits()[0].node, tree[1]);

    Visits().clear();
    view.wallsUntilClosed = 0;  // nothing open from the start
    BSPWalk().BuildDrawTable(tree, view);
    EXPECT_TRUE(Visits().empty());
}

TEST_F(BSPWalkTest, WalkOfADeepTreeNeedsNoRecursion) {
    // A chain of 5000 nodes, each the back child of the one before.
    AddWall();
    BSPNode* prev = nullptr;
    for (int i = 0; i < 5000; ++i) {
        BSPNode* n = Node(tree, -30000 + i, 0, -30000 + i, 10, walls[0]);
        n->frontBox = {-32768, 32767, 32767, -32768};
        if (prev)
            prev->back = n;
        else
            tree.root = n;
        prev = n;
    }
    TheCamera.eyeX = 32000;  // behind every splitter: the back chain is near
    TestView view;
    view.wallsUntilClosed = 100000;
    BSPWalk().BuildDrawTable(tree, view);
    ASSERT_EQ(Visits().size(), 5000u);
    EXPECT_EQ(Visits().front().node, prev);  // the deepest is nearest
    EXPECT_EQ(Visits().back().node, tree.root);
}

TEST_F(BSPWalkTest, EmptyTreeAbortsTheGame) {
    TestView view;
    try {
        BSPWalk().BuildDrawTable(tree, view);
        FAIL() << "no exception";
    } catch (const xmsg& e) {
        EXPECT_EQ(e.why(), "BSPTree::BuildDrawTable - Empty tree");
    }
    EXPECT_EQ(GameAbort, 1);
}

}  // namespace
