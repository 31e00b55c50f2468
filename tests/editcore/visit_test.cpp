// Compiled trees walked by the game's own BSP walk.
#include <functional>
#include <map>

#include "editcore/bspbuild.h"
#include "editcore/editworld.h"
#include "editcore/mapgen.h"
#include "engine/map/bsptree.h"
#include "engine/render/bspwalk.h"
#include "engine/render/camera.h"

namespace {

std::vector<BSPVisit>& Visits() {
    static std::vector<BSPVisit> v;
    return v;
}
// Copies the visit out of the context pointer, so the list stays usable after the walk has
// returned.
void RecordVisit(GameObj*, void* context) { Visits().push_back(*static_cast<BSPVisit*>(context)); }

// Answers yes to both visibility questions, so the walk has no reason to skip a subtree and every
// node can be expected in the list.
class OpenView : public BSPView {
public:
    bool AnyColumnOpen() const override { return true; }
    bool BoxInViewCone(const Rect&) const override { return true; }
};

class VisitTest : public EditWorld {
protected:
    void SetUp() override {
        EditWorld::SetUp();
        saved_ = StdWall::Behaviour.BuildTable;
        // Behaviour is shared by all standard walls, so TearDown has to restore the saved function
        // or later tests would keep recording.
        StdWall::Behaviour.BuildTable = &RecordVisit;
        Visits().clear();
    }
    void TearDown() override {
        StdWall::Behaviour.BuildTable = saved_;
        EditWorld::TearDown();
    }
    BuildTableFn saved_ = nullptr;
};

TEST_F(VisitTest, EveryNodeOnceNearSideFirst) {
    const auto probes = mapgen::Grid(5, 200, true, -500, -500);
    BuildBSPTree(Sub().tree, Sub().walls);
    BSPTree& tree = Sub().tree;
    OpenView view;
    for (const mapgen::Probe& p : {probes[0], probes[7], probes[probes.size() - 1]}) {
        TheCamera.eyeX = p.x;
        TheCamera.eyeZ = p.z;
        Visits().clear();
        BSPWalk().BuildDrawTable(tree, view);
        ASSERT_EQ(Visits().size(), tree.Count());
        std::map<const BSPNode*, size_t> order;
        for (size_t i = 0; i < Visits().size(); ++i) order[Visits()[i].node] = i;
        // The list has as many entries as the tree has nodes; a node visited twice would share one
        // key and make the map smaller.
        EXPECT_EQ(order.size(), tree.Count());
        // Every node's subtree on the eye's side comes before it, the other after.
        std::function<void(const BSPNode*, std::vector<const BSPNode*>&)> sub = [&](const BSPNode* n, auto& out) {
            if (!n) return;
            out.push_back(n);
            sub(n->front, out);
            sub(n->back, out);
        };
        for (const BSPNode* n : tree) {
            // Any answer other than 1 counts as the back side.
            const bool eyeFront = n->PointSide(p.x, p.z) == 1;
            std::vector<const BSPNode*> nearSide, farSide;
            sub(eyeFront ? n->front : n->back, nearSide);
            sub(eyeFront ? n->back : n->front, farSide);
            for (const BSPNode* m : nearSide) EXPECT_LT(order[m], order[n]);
            for (const BSPNode* m : farSide) EXPECT_GT(order[m], order[n]);
        }
        // The first wall drawn is one of the walls of the eye's room.
        const Wall* first = Visits()[0].node->wall;
        // A wall can lie between two rooms, so the eye's room may be on either side of it.
        EXPECT_TRUE(first->GetRoom(Wall::FrontSide) == p.room || first->GetRoom(Wall::BackSide) == p.room);
    }
}

}  // namespace
