// A fresh map for the editor-core tests, with the editor's selection and
// check findings emptied, and small map builders.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editcore/checkerrors.h"
#include "editcore/newobj.h"
#include "editcore/selection.h"
#include "engine/classes.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"

class EditWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        Selection.Clear();
        MapCheckErrors.Flush(myShouldDelete::Delete);
        map = std::make_unique<GameMap>();
        map->MakeCurrent(0);
    }
    void TearDown() override {
        Selection.Clear();
        MapCheckErrors.Flush(myShouldDelete::Delete);
        map.reset();
    }

    // A closed polygon of walls, each wall's front room `front`, back `back`.
    void Ring(std::initializer_list<std::pair<int32_t, int32_t>> pts, Room* front, Room* back = nullptr) {
        std::vector<std::pair<int32_t, int32_t>> v(pts);
        for (size_t i = 0; i < v.size(); ++i) {
            auto [ax, az] = v[i];
            auto [bx, bz] = v[(i + 1) % v.size()];
            Wall* w = NewWall(ax, az, bx, bz);
            w->SetRoom(Wall::FrontSide, front);
            w->SetRoom(Wall::BackSide, back);
        }
    }
    // A square room from (x, z) to (x + size, z + size), walls clockwise
    // and counter-clockwise alike: the room is set on the side facing in.
    Room* SquareRoom(int32_t x, int32_t z, int32_t size) {
        Room* r = NewRoom(0, 128);
        auto wall = [&](int32_t ax, int32_t az, int32_t bx, int32_t bz, bool inFront) {
            Wall* w = NewWall(ax, az, bx, bz);
            w->SetRoom(inFront ? Wall::FrontSide : Wall::BackSide, r);
        };
        // Front is above a wall (larger z) and, for a vertical wall, at smaller x.
        wall(x, z, x + size, z, true);                 // bottom: room above
        wall(x, z + size, x + size, z + size, false);  // top: room below
        wall(x, z, x, z + size, false);                // left: room at larger x
        wall(x + size, z, x + size, z + size, true);   // right: room at smaller x
        return r;
    }

    SubMap& Sub(int32_t i = 0) { return map->SubMapAt(i); }

    std::unique_ptr<GameMap> map;
};
