// The renderer's benchmark scene, shared by the benchmark and the test that
// holds the checksums of its frames: a grid of square rooms of varying floor
// and ceiling heights (lower and upper wall parts), textured walls, floors
// and ceilings, and decorations standing in the rooms, compiled with the
// editor's BSP compiler; and the camera path the benchmark renders.
#pragma once

#include <memory>
#include <vector>

#include "editcore/bspbuild.h"
#include "engine/classes.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/pictures/image.h"
#include "engine/pictures/sprite.h"
#include "engine/render/camera.h"
#include "engine/render/framerenderer.h"
#include "foundation/palette.h"
#include "mapgen.h"

namespace renderscene {

struct Scene {
    std::unique_ptr<GameMap> map;
    std::unique_ptr<Image> wall, floor, ceiling;
    std::unique_ptr<Sprite> sprite;
    std::vector<std::unique_ptr<Decoration>> things;
    Palette palette;
    int32_t size = 0;  // the grid's side in map units

    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene() {
        for (auto& t : things) t->room->UnlinkThing(t.get());
        map.reset();
    }
};

inline std::unique_ptr<Image> Pattern(int32_t w, int32_t h, uint8_t base) {
    auto img = std::make_unique<Image>(w, h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) img->At(x, y) = uint8_t(base + ((x ^ y) & 31));
    img->repColour = base;
    return img;
}

// Builds the scene into an empty s and makes its map current.
inline void Build(Scene& s) {
    RegisterAllClasses();
    InstallRenderer();
    std::vector<uint8_t> shades(32 * 256);
    for (uint32_t k = 0; k < 32; ++k)
        for (uint32_t c = 0; c < 256; ++c) shades[k * 256 + c] = uint8_t(c > k ? c - k : 0);
    s.palette.SetShadeMap(shades.data(), 32);
    s.palette.Activate();
    s.map = std::make_unique<GameMap>();
    s.map->MakeCurrent(0);
    constexpr int32_t n = 10, cell = 256;
    s.size = n * cell;
    auto probes = mapgen::Grid(n, cell, false);  // 100 rooms, 220 walls
    BuildBSPTree(*CurrentBSPTree, *CurrentWalls);
    s.wall = Pattern(64, 128, 40);
    s.floor = Pattern(64, 64, 80);
    s.ceiling = Pattern(32, 32, 120);
    s.sprite = std::make_unique<Sprite>(32, 64);
    for (int32_t x = 0; x < 32; ++x)
        for (int32_t y = 0; y < 64; ++y) s.sprite->At(x, y) = ((x + y) % 5) ? uint8_t(160 + y % 16) : 0;
    for (size_t i = 0; i < probes.size(); ++i) {
        Room* r = probes[i].room;
        r->floorHeight = int32_t(i % 3) * 8;
        r->ceilingHeight = 128 + int32_t(i % 4) * 16;
        r->floorTexture = s.floor.get();
        r->ceilingTexture = s.ceiling.get();
        r->light = int32_t(i % 5);
        if (i % 2 == 0) {  // every other room holds a decoration
            auto t = std::make_unique<Decoration>();
            t->sprite = s.sprite.get();
            t->x = probes[i].x << 16;
            t->z = probes[i].z << 16;
            t->y = (r->floorHeight + 32) << 16;
            t->room = r;
            r->LinkThing(t.get());
            s.things.push_back(std::move(t));
        }
    }
    for (uint32_t i = 0; i < CurrentWalls->Count(); ++i) {
        auto* w = static_cast<StdWall*>((*CurrentWalls)[i]);
        w->lower = w->upper = s.wall.get();
        const bool oneSided = !w->front || !w->back;
        w->middle = oneSided ? s.wall.get() : nullptr;
        if (oneSided)
            w->flags |= Wall::DrawMiddle;
        else
            w->flags &= ~uint32_t(Wall::DrawMiddle);
    }
}

// Camera poses along a path: positions inside the grid, a full turn, pitch
// sweeps up and down.
inline void Pose(const Scene& s, int64_t frame) {
    const int32_t step = int32_t(frame % 4096);
    const int32_t x = 128 + (step * 37) % (s.size - 256);
    const int32_t z = 128 + (step * 53) % (s.size - 256);
    const int32_t pitch = int32_t((step % 64) - 32) * 2;
    SetCamera(TheCamera, x << 16, z << 16, 60 << 16, (step * 7) & 1023, pitch);
}

}  // namespace renderscene
