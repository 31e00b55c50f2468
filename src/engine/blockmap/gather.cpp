// Gathering: the walls and things of the 3 x 3 block-map cells around the
// start of a move, each wall tested once, and a second gathering in the
// sub-map behind a portal met on the way.
#include <array>
#include <cstdint>

#include "engine/blockmap/blockmap.h"
#include "engine/blockmap/pline.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "foundation/except.h"

namespace movement {

namespace {

PLine& L = Line;

// The walls already in the wall table, as an open-addressed set four times
// the table's size: a gathering looks each wall up in a step or two instead
// of searching the table. Slots carry the number of the gathering that
// filled them, so starting a gathering empties the set without clearing it.
struct SeenWalls {
    static constexpr uint32_t Size = 1024;  // a power of two, >= 4 x 300
    struct Slot {
        const Wall* wall = nullptr;
        uint32_t gathering = 0;
    };
    std::array<Slot, Size> slots{};
    uint32_t gathering = 0;

    void Clear() {
        if (++gathering == 0) {  // wrapped: forget every slot for real
            slots.fill({});
            gathering = 1;
        }
    }
    // True when the wall was not in the set (it is now).
    bool Insert(const Wall* w) {
        const auto key = reinterpret_cast<uintptr_t>(w);
        uint32_t i = static_cast<uint32_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 40) & (Size - 1);
        for (;; i = (i + 1) & (Size - 1)) {
            Slot& s = slots[i];
            if (s.gathering != gathering) {
                s = {w, gathering};
                return true;
            }
            if (s.wall == w) return false;
        }
    }
};
SeenWalls Seen;

// Enters a wall into the wall table; false when it is there already.
bool Enter(Wall* w) {
    if (!Seen.Insert(w)) return false;
    if (L.wallCount >= WallTableSize - 1) Panic("BMap wCnt > 300", "BMAP\\BMAP", 82);
    L.wallTable[static_cast<size_t>(L.wallCount++)].Set(w);
    return true;
}

int32_t CellIndex(float v, int32_t origin) {
    return static_cast<int32_t>((static_cast<int64_t>(static_cast<int32_t>(v)) - origin) / BlockMap::CellSize);
}

}  // namespace

void GatherCells(BlockMap& bm, int subMapIndex) {
    L.wallCount = 0;
    Seen.Clear();
    if (bm.IsEmpty()) return;
    const int32_t cx = CellIndex(L.x0, bm.x0);
    const int32_t cz = CellIndex(L.z0, bm.z0);
    static constexpr int32_t Around[9][2] = {{0, 0},  {0, -1},  {0, 1},  {-1, 0}, {-1, -1},
                                             {-1, 1}, {1, 0},   {1, -1}, {1, 1}};
    const bool things = L.moving && GameMode != 2;
    for (const auto& d : Around) {
        const int32_t x = cx + d[0], z = cz + d[1];
        if (!bm.Inside(x, z)) continue;
        for (Wall* w = bm.FirstWall(x, z); w; w = bm.NextWall()) {
            if (!Enter(w)) continue;
            const WallLine& wl = L.wallTable[static_cast<size_t>(L.wallCount - 1)];
            if (L.moving)
                SweptWallTest(wl);
            else
                OverlapWallTest(wl);
        }
        if (things) TestThings(bm, x, z, subMapIndex);
    }
}

void GatherWalls(int s) {
    GameMap& map = *CurrentMap;
    map.SelectBlockMap(s);
    GatherCells(*CurrentBlockMap, s);
    const int t = L.wallPortalTarget;
    if (t == 0) return;
    L.rememberedPortal = t;
    if (t - 1 != s && t - 1 < map.Count()) {
        map.SelectBlockMap(t - 1);
        GatherCells(*CurrentBlockMap, t - 1);
        map.SelectBlockMap(s);
    }
}

}  // namespace movement
