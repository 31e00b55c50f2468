// Maps built in code for the map-file tests, the map-load benchmark and the
// map fuzzer's seeds: every record of a map file with real objects, and no
// picture files (a solid colour and a picture stored inside the map).
#pragma once

#include <cstdint>
#include <string>

#include "engine/blockmap/blockmap.h"
#include "engine/events/hooks.h"
#include "engine/map/bsptree.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/sndmap.h"
#include "engine/objects/wall.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"

namespace golden {

inline StdWall* AddWall(SubMap& s, int32_t x1, int32_t z1, int32_t x2, int32_t z2, Room* front, Room* back,
                        Texture* middle) {
    auto* w = new StdWall;
    w->x1 = x1;
    w->z1 = z1;
    w->x2 = x2;
    w->z2 = z2;
    w->front = front;
    w->back = back;
    w->middle = w->upper = w->lower = middle;
    w->light = -3;
    s.walls.Add(w);
    return w;
}

inline Room* AddRoom(SubMap& s, int32_t floor, int32_t ceiling, Texture* surface) {
    auto* r = new Room;
    r->floorHeight = floor;
    r->ceilingHeight = ceiling;
    r->floorTexture = r->ceilingTexture = surface;
    r->light = 20;
    s.rooms.Add(r);
    return r;
}

inline Decoration* AddThing(SubMap& s, int32_t x, int32_t z, Sprite* sprite) {
    auto* d = new Decoration;
    d->x = x << 16;
    d->z = z << 16;
    d->y = 40 << 16;
    d->sprite = sprite;
    d->heading = 300;
    d->role = 3;
    s.things.Add(d);
    return d;
}

inline BSPNode* AddNode(SubMap& s, const Wall* w) {
    auto* n = new BSPNode;
    n->SetFromWall(const_cast<Wall*>(w));
    s.tree.Add(n);
    return n;
}

// A sub-map made of a square room split by a wall into two rooms, with a
// BSP tree, a block map and one sound map. x0 shifts it along x.
inline void BuildSquare(SubMap& s, int32_t x0, int16_t index, Texture* wallPic, Texture* floorPic, Sprite* sprite) {
    s.MakeCurrent();
    Room* left = AddRoom(s, 0, 128, floorPic);
    Room* right = AddRoom(s, 8, 120, floorPic);
    StdWall* south = AddWall(s, x0, 0, x0 + 512, 0, left, nullptr, wallPic);
    StdWall* mid = AddWall(s, x0 + 256, 0, x0 + 256, 256, left, right, wallPic);
    StdWall* north = AddWall(s, x0, 256, x0 + 512, 256, nullptr, right, wallPic);
    AddThing(s, x0 + 100, 100, sprite);
    AddThing(s, x0 + 400, 200, sprite);

    BSPNode* root = AddNode(s, mid);
    BSPNode* a = AddNode(s, south);
    BSPNode* b = AddNode(s, north);
    root->front = a;
    root->back = b;
    root->frontBox = {x0, 256, x0 + 256, 0};
    root->backBox = {x0 + 256, 256, x0 + 512, 0};
    b->textureOffset = 256;
    s.tree.root = root;

    s.blockMap.Allocate(2, 1, x0, 0);
    s.blockMap.cellStarts = {0, 4};
    s.blockMap.wallList = {south, mid, north, nullptr, mid, south, nullptr};
    s.blockMap.count = 7;

    auto* hears = new SndMap(2, index);
    hears->SetBitAt(0);
    hears->SetBitAt(1);
    s.sndMaps.Add(hears);
    left->sndMap = right->sndMap = hears;
    s.flags = SubMap::FlagCompiled | SubMap::FlagModified;
}

// Two sub-maps, hooks within and across them, a solid colour and a picture
// stored in the map, a music name, a start player in sub-map 1.
inline void BuildGolden(GameMap& map) {
    map.Clear();
    TextureFile& pics = map.Pictures();
    auto* poly = new Poly(5);
    pics.Add("Poly 5.ply", poly);
    auto* stored = new Sprite(4, 3);
    for (int i = 0; i < 12; ++i) stored->pixels[i] = static_cast<uint8_t>(i + 1);
    pics.Add("*barrel", stored);

    map.SetSubMapCount(2);
    BuildSquare(map.SubMapAt(0), 0, 0, poly, poly, stored);
    BuildSquare(map.SubMapAt(1), 1024, 1, poly, DefaultTexture, stored);

    EventHook within;
    within.source = map.SubMapAt(0).walls[1];
    within.target = map.SubMapAt(0).rooms[1];
    within.event = CmdLight << 16 | Open;
    within.parameter = 0xFFFFFFF6;
    map.hooks.Add(within);
    EventHook across;
    across.source = map.SubMapAt(0).rooms[0];
    across.target = map.SubMapAt(1).things[1];
    across.event = static_cast<uint32_t>(CmdToggle) << 16 | Enter;
    across.sourceSubMap = 0;
    across.targetSubMap = 1;
    map.hooks.Add(across);

    map.reserved = 0x1234;
    Player& p = map.StartPlayer();
    p.x = 1100 << 16;
    p.z = 50 << 16;
    p.y = 38 << 16;
    p.heading = 256;
    p.pitch = 1000;
    p.subMap = 1;
    MusicFileName = "music\\level1.mus";
    map.SelectSubMap(-1);
}

// A large map: 8 sub-maps of walls rooms apart in a row, each sub-map with
// `walls` walls, a BSP node per wall and a block map over the row.
inline void BuildLarge(GameMap& map, int32_t walls) {
    map.Clear();
    map.SetSubMapCount(8);
    for (int32_t s = 0; s < 8; ++s) {
        SubMap& sub = map.SubMapAt(s);
        sub.MakeCurrent();
        const int32_t rooms = walls / 4 + 2;
        for (int32_t r = 0; r < rooms; ++r) AddRoom(sub, 0, 128, DefaultTexture);
        BSPNode* prev = nullptr;
        for (int32_t i = 0; i < walls; ++i) {
            const int32_t x = (i / 2) * 8 - 16000;
            Wall* w = AddWall(sub, x, (i % 2) * 64, x + 8, (i % 2) * 64, sub.rooms[static_cast<uint32_t>(i / 4)],
                              sub.rooms[static_cast<uint32_t>(i / 4 + 1)], DefaultTexture);
            BSPNode* n = AddNode(sub, w);
            n->frontBox = {-16000, 64, 16000, 0};
            if (prev)
                prev->back = n;
            else
                sub.tree.root = n;
            prev = n;
        }
        for (int32_t t = 0; t < walls / 10; ++t) AddThing(sub, t * 16 - 16000, 32, DefaultSprite);
        const int32_t cells = (walls / 2 * 8) / 256 + 1;
        sub.blockMap.Allocate(cells, 1, -16000, 0);
        for (int32_t c = 0; c < cells; ++c) {
            sub.blockMap.cellStarts[static_cast<size_t>(c)] = static_cast<int32_t>(sub.blockMap.wallList.size());
            for (int32_t i = c * 64; i < (c + 1) * 64 && i < walls; ++i) sub.blockMap.wallList.push_back(sub.walls[static_cast<uint32_t>(i)]);
            sub.blockMap.wallList.push_back(nullptr);
        }
        sub.blockMap.count = static_cast<int32_t>(sub.blockMap.wallList.size());
        sub.flags = SubMap::FlagCompiled;
    }
    map.SelectSubMap(-1);
}

}  // namespace golden
