// The map of the golden frames, compiled: a 3 x 3 grid of rooms 256 units
// square with floor and ceiling steps, its walls, and the BSP tree the
// editor's compiler builds for it, kept here as a table so that the
// renderer's tests need no compiler. The walls are made as the editor makes
// new walls and rooms, in the same order, so the tree's wall indices hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/map/bsptree.h"
#include "engine/map/current.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"

namespace goldenframes {

inline constexpr int32_t GridSize = 3;
inline constexpr int32_t CellSize = 256;

struct Grid {
    Room* rooms[GridSize][GridSize];  // [z cell][x cell]
};

// One node as the compiler left it: splitter, texture offset, the wall's
// flags when it was compiled, the two boxes, and the wall, front and back by
// their indices (-1 none).
struct CompiledNode {
    int32_t x1, z1, x2, z2, textureOffset;
    uint32_t wallFlags;
    Rect frontBox, backBox;
    int32_t wall, front, back;
};

inline constexpr int32_t CompiledRoot = 23;
inline constexpr CompiledNode CompiledTree[] = {
    {768, 0, 768, 256, 0, 0x4u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 21, -1, -1},
    {512, 0, 768, 0, 0, 0x4u, {768, 256, 768, 0}, {-1, 0, 0, -1}, 2, 0, -1},
    {256, 0, 512, 0, 0, 0x4u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 1, -1, -1},
    {512, 0, 512, 256, 0, 0x0u, {256, 0, 512, 0}, {512, 256, 768, 0}, 18, 2, 1},
    {0, 0, 256, 0, 0, 0x4u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 0, -1, -1},
    {0, 0, 0, 256, 0, 0x4u, {-1, 0, 0, -1}, {0, 0, 256, 0}, 12, -1, 4},
    {256, 0, 256, 256, 0, 0x0u, {0, 256, 256, 0}, {256, 256, 768, 0}, 15, 5, 3},
    {768, 256, 768, 512, 0, 0x4u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 22, -1, -1},
    {256, 256, 512, 256, 0, 0x0u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 4, -1, -1},
    {512, 256, 512, 512, 0, 0x0u, {256, 256, 512, 256}, {768, 512, 768, 256}, 19, 8, 7},
    {0, 256, 256, 256, 0, 0x0u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 3, -1, -1},
    {0, 256, 0, 512, 0, 0x4u, {-1, 0, 0, -1}, {0, 256, 256, 256}, 13, -1, 10},
    {256, 256, 256, 512, 0, 0x0u, {0, 512, 256, 256}, {256, 512, 768, 256}, 16, 11, 9},
    {512, 256, 768, 256, 0, 0x0u, {0, 512, 768, 256}, {0, 256, 768, 0}, 5, 12, 6},
    {512, 768, 768, 768, 0, 0x4u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 11, -1, -1},
    {768, 512, 768, 768, 0, 0x4u, {512, 768, 768, 768}, {-1, 0, 0, -1}, 23, 14, -1},
    {512, 512, 768, 512, 0, 0x0u, {512, 768, 768, 512}, {-1, 0, 0, -1}, 8, 15, -1},
    {256, 512, 512, 512, 0, 0x0u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 7, -1, -1},
    {256, 768, 512, 768, 0, 0x4u, {-1, 0, 0, -1}, {256, 512, 512, 512}, 10, -1, 17},
    {0, 768, 256, 768, 0, 0x4u, {-1, 0, 0, -1}, {-1, 0, 0, -1}, 9, -1, -1},
    {0, 512, 0, 768, 0, 0x4u, {-1, 0, 0, -1}, {0, 768, 256, 768}, 14, -1, 19},
    {256, 512, 256, 768, 0, 0x0u, {0, 768, 256, 512}, {256, 768, 512, 512}, 17, 20, 18},
    {512, 512, 512, 768, 0, 0x0u, {0, 768, 512, 512}, {512, 768, 768, 512}, 20, 21, 16},
    {0, 512, 256, 512, 0, 0x0u, {0, 768, 768, 512}, {0, 512, 768, 0}, 6, 22, 13}
};

// Fills the current (empty) sub-map: the rooms, the walls between them and
// around the grid, and the compiled tree. Walls are textured with wall
// pictures, one-sided walls draw their middle, and the wall between the
// first two rooms is a see-through grate.
inline Grid BuildGrid(Texture* wallPic, Texture* grate, Texture* floorPic, Texture* ceilingPic) {
    Grid g{};
    for (int32_t cz = 0; cz < GridSize; ++cz)
        for (int32_t cx = 0; cx < GridSize; ++cx) {
            auto* r = new Room;
            r->CopyFrom(nullptr, 0);
            r->floorHeight = cx * 16;
            r->ceilingHeight = 160 - cz * 24;
            r->AddToMap();
            r->floorTexture = floorPic;
            r->ceilingTexture = ceilingPic;
            r->light = cx + cz;
            g.rooms[cz][cx] = r;
        }
    auto edge = [](int32_t x1, int32_t z1, int32_t x2, int32_t z2, Room* front, Room* back) {
        auto* w = new StdWall;
        w->CopyFrom(nullptr, 0);
        w->SetPoints(x1, z1, x2, z2);
        w->AddToMap();
        w->SetRoom(Wall::FrontSide, front);
        w->SetRoom(Wall::BackSide, back);
    };
    auto at = [&g](int32_t cx, int32_t cz) -> Room* {
        return cx < 0 || cz < 0 || cx >= GridSize || cz >= GridSize ? nullptr : g.rooms[cz][cx];
    };
    constexpr int32_t n = GridSize, cell = CellSize;
    for (int32_t cz = 0; cz <= n; ++cz)
        for (int32_t cx = 0; cx < n; ++cx) edge(cx * cell, cz * cell, (cx + 1) * cell, cz * cell, at(cx, cz), at(cx, cz - 1));
    for (int32_t cx = 0; cx <= n; ++cx)
        for (int32_t cz = 0; cz < n; ++cz) edge(cx * cell, cz * cell, cx * cell, (cz + 1) * cell, at(cx - 1, cz), at(cx, cz));

    CurrentWalls->PrepareAll();
    BSPTree& tree = *CurrentBSPTree;
    tree.Clear();
    for (size_t i = 0; i < std::size(CompiledTree); ++i) tree.Add(new BSPNode);
    for (uint32_t i = 0; i < tree.Count(); ++i) {
        const CompiledNode& c = CompiledTree[i];
        BSPNode* node = tree[i];
        node->SetSplitter(c.x1, c.z1, c.x2, c.z2);
        node->textureOffset = c.textureOffset;
        node->wallFlags = c.wallFlags;
        node->frontBox = c.frontBox;
        node->backBox = c.backBox;
        node->wall = c.wall >= 0 ? (*CurrentWalls)[uint32_t(c.wall)] : nullptr;
        node->front = c.front >= 0 ? tree[uint32_t(c.front)] : nullptr;
        node->back = c.back >= 0 ? tree[uint32_t(c.back)] : nullptr;
    }
    tree.root = tree[CompiledRoot];

    for (uint32_t i = 0; i < CurrentWalls->Count(); ++i) {
        auto* w = static_cast<StdWall*>((*CurrentWalls)[i]);
        w->lower = w->upper = wallPic;
        const bool oneSided = !w->front || !w->back;
        w->middle = oneSided ? wallPic : nullptr;
        if (!oneSided && w->x1 == cell && w->x2 == cell && w->z1 == 0) w->middle = grate;
        if (w->middle)
            w->flags |= Wall::DrawMiddle;
        else
            w->flags &= ~uint32_t(Wall::DrawMiddle);
    }
    return g;
}

}  // namespace goldenframes
