#include "editcore/buildbm.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/blockmap/blockmap.h"
#include "engine/map/current.h"
#include "engine/objects/wall.h"
#include "foundation/except.h"

namespace {

// The stored record holds sizes, origin, cell starts and the entry count as
// s16, and walls as u16 indices with 65535 ending a run.
constexpr int64_t MaxStored = 32767;

int OutCode(int64_t x, int64_t z, const Rect& r) {
    int c = 0;
    if (x < r.left)
        c |= 1;
    else if (x > r.right)
        c |= 2;
    if (z < r.top)
        c |= 8;
    else if (z > r.bottom)
        c |= 4;
    return c;
}

}  // namespace

bool SegmentTouchesBlock(int32_t ax1, int32_t az1, int32_t ax2, int32_t az2, const Rect& r) {
    // Integer clipping of the first end point onto the block's border, the
    // products in 64 bits. Each step clears the bit it clips; a handful of
    // steps always decides, the cap only guards against truncation games.
    int64_t x1 = ax1, z1 = az1;
    const int64_t x2 = ax2, z2 = az2;
    const int c2 = OutCode(x2, z2, r);
    for (int step = 0; step < 16; ++step) {
        const int c1 = OutCode(x1, z1, r);
        if (c1 == 0 || c2 == 0) return true;
        if (c1 & c2) return false;
        if (c1 & 1) {
            z1 = z1 + (z2 - z1) * (r.left - x1) / (x2 - x1);
            x1 = r.left;
        } else if (c1 & 2) {
            z1 = z1 + (z2 - z1) * (r.right - x1) / (x2 - x1);
            x1 = r.right;
        } else if (c1 & 4) {
            x1 = x1 + (x2 - x1) * (r.bottom - z1) / (z2 - z1);
            z1 = r.bottom;
        } else {
            x1 = x1 + (x2 - x1) * (r.top - z1) / (z2 - z1);
            z1 = r.top;
        }
    }
    return false;
}

Rect BlockMapBounds(const WallFile& walls) {
    Rect b{0, 0, 0, 0};
    bool any = false;
    for (const Wall* w : walls) {
        const int32_t l = std::min(w->x1, w->x2), r = std::max(w->x1, w->x2);
        const int32_t t = std::min(w->z1, w->z2), btm = std::max(w->z1, w->z2);
        if (!any) {
            b = Rect{l, t, r, btm};
            any = true;
            continue;
        }
        b.left = std::min(b.left, l);
        b.top = std::min(b.top, t);
        b.right = std::max(b.right, r);
        b.bottom = std::max(b.bottom, btm);
    }
    return b;
}

int BuildBlockMap(BlockMap& map, const WallFile& walls) {
    map.Free();
    map.count = 0;
    if (walls.Count() == 0) return 0;
    if (walls.Count() >= BlockMap::RunEnd)
        throw xmsg("Too many walls for the block map: " + std::to_string(walls.Count()));
    const Rect b = BlockMapBounds(walls);
    const int64_t w64 = (static_cast<int64_t>(b.right) - b.left) / BlockMap::CellSize + 1;
    const int64_t h64 = (static_cast<int64_t>(b.bottom) - b.top) / BlockMap::CellSize + 1;
    if (w64 > MaxStored || h64 > MaxStored || w64 * h64 > MaxStored)
        throw xmsg("The block map grid is too large: " + std::to_string(w64) + " x " + std::to_string(h64));
    const int32_t width = static_cast<int32_t>(w64), height = static_cast<int32_t>(h64);
    const int64_t x0 = b.left, z0 = b.top;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);

    // The cells a wall can touch are those its bounding box meets; the block
    // test decides among them. visit(f) calls f (cell, wall index) for every
    // touching pair, walls in list order.
    auto visit = [&](auto&& f) {
        for (uint32_t i = 0; i < walls.Count(); ++i) {
            const Wall& wall = *walls[i];
            const int64_t lx = std::min(wall.x1, wall.x2) - x0, hx = std::max(wall.x1, wall.x2) - x0;
            const int64_t lz = std::min(wall.z1, wall.z2) - z0, hz = std::max(wall.z1, wall.z2) - z0;
            // Cell c spans [256c, 256c + 256]: it meets [lo, hi] when 256c <= hi and 256c + 256 >= lo.
            // lx, lz >= 0: the origin is the smallest end point.
            const int64_t cx0 = std::max<int64_t>(0, (lx + BlockMap::CellSize - 1) / BlockMap::CellSize - 1);
            const int64_t cz0 = std::max<int64_t>(0, (lz + BlockMap::CellSize - 1) / BlockMap::CellSize - 1);
            const int64_t cx1 = std::min<int64_t>(width - 1, hx / BlockMap::CellSize);
            const int64_t cz1 = std::min<int64_t>(height - 1, hz / BlockMap::CellSize);
            for (int64_t cz = cz0; cz <= cz1; ++cz)
                for (int64_t cx = cx0; cx <= cx1; ++cx) {
                    const Rect cell{static_cast<int32_t>(x0 + BlockMap::CellSize * cx),
                                    static_cast<int32_t>(z0 + BlockMap::CellSize * cz),
                                    static_cast<int32_t>(x0 + BlockMap::CellSize * cx + BlockMap::CellSize),
                                    static_cast<int32_t>(z0 + BlockMap::CellSize * cz + BlockMap::CellSize)};
                    if (SegmentTouchesBlock(wall.x1, wall.z1, wall.x2, wall.z2, cell))
                        f(static_cast<size_t>(cz) * static_cast<size_t>(width) + static_cast<size_t>(cx), i);
                }
        }
    };

    // Count first, so that the list is sized exactly: each touched cell holds
    // its walls and one run end.
    std::vector<uint32_t> perCell(cells, 0);
    visit([&](size_t cell, uint32_t) { ++perCell[cell]; });
    int64_t total = 0;
    std::vector<int32_t> starts(cells, -1);
    for (size_t c = 0; c < cells; ++c) {
        if (!perCell[c]) continue;
        starts[c] = static_cast<int32_t>(total);
        total += perCell[c] + 1;
        if (total > MaxStored) throw xmsg("The block map needs more than 32767 entries");
    }
    std::vector<Wall*> list(static_cast<size_t>(total), nullptr);
    std::vector<int32_t> fill(starts);
    visit([&](size_t cell, uint32_t i) { list[static_cast<size_t>(fill[cell]++)] = walls[i]; });

    map.Allocate(width, height, static_cast<int32_t>(x0), static_cast<int32_t>(z0));
    map.cellStarts = std::move(starts);
    map.wallList = std::move(list);
    map.count = static_cast<int32_t>(total);
    map.storedWalls.clear();
    map.ClearThings();
    return 1;
}

int MoveMap::Build() {
    if (!CurrentBlockMap || !CurrentWalls) return 0;
    try {
        return BuildBlockMap(*CurrentBlockMap, *CurrentWalls);
    } catch (...) {
        CurrentBlockMap->Free();
        CurrentBlockMap->count = 0;
        throw;
    }
}
