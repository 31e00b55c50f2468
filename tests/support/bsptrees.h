// Small BSP trees built by hand for the tree's own tests and the renderer's
// walk: walls that record the visits the walk hands them, and a fixture with
// published wall and tree lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/classes.h"
#include "engine/game/gamestate.h"
#include "engine/map/bsptree.h"
#include "engine/map/current.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/render/bspwalk.h"
#include "engine/render/camera.h"

namespace bsptrees {

// The visits the walls received, in order.
inline std::vector<BSPVisit>& Visits() {
    static std::vector<BSPVisit> v;
    return v;
}

inline void RecordVisit(GameObj*, void* context) { Visits().push_back(*static_cast<BSPVisit*>(context)); }
inline int NoMessage(GameObj*, uint32_t, MsgParam1, MsgParam2) { return 0; }
inline const GameObjBehaviour VisitRecording{&RecordVisit, &NoMessage};

class TestWall : public Wall {
public:
    TestWall() : Wall(VisitRecording) {}
    void Link() override {}
    GameObj* Clone(uint32_t) const override { return new TestWall; }
    Room* GetRoom(Side side) const override { return side == FrontSide ? frontRoom : backRoom; }
    Room* frontRoom = nullptr;
    Room* backRoom = nullptr;
};

inline BSPNode* Node(BSPTree& tree, int32_t x1, int32_t z1, int32_t x2, int32_t z2, Wall* wall) {
    auto* n = new BSPNode;
    n->SetSplitter(x1, z1, x2, z2);
    n->wall = wall;
    tree.Add(n);
    return n;
}

class BSPTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        ResetGameState();
        ResetCurrentLists();
        Visits().clear();
        CurrentWalls = &walls;
        CurrentBSPTree = &tree;
        TheCamera = Camera{};
    }
    void TearDown() override { ResetCurrentLists(); }

    TestWall* AddWall() {
        auto* w = new TestWall;
        walls.Add(w);
        return w;
    }

    // A tree of three splitters: root x = 0 (front: x <= 0), its front child
    // z = 100 and its back child z = -100, each with its own wall.
    void BuildCross() {
        for (int i = 0; i < 3; ++i) AddWall();
        BSPNode* r = Node(tree, 0, -500, 0, 500, walls[0]);
        BSPNode* f = Node(tree, -500, 100, -1, 100, walls[1]);
        BSPNode* b = Node(tree, 1, -100, 500, -100, walls[2]);
        r->front = f;
        r->back = b;
        r->frontBox = {-500, 500, 0, -500};
        r->backBox = {1, 500, 500, -500};
        tree.root = r;
    }

    std::vector<uint8_t> Written() {
        obstream os;
        os << tree;
        return os.Bytes();
    }

    WallFile walls;
    BSPTree tree;
    RoomFile rooms;
};

}  // namespace bsptrees
