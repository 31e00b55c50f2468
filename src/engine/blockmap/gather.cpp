// Gathering: the walls and things of the 3 x 3 block-map cells around the
// start of a move, each wall tested once, and a second gathering in the
// sub-map behind a portal met on the way.
#include "engine/blockmap/blockmap.h"
#include "engine/blockmap/pline.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "foundation/except.h"

namespace movement {

namespace {

PLine& L = Line;

// Enters a wall into the wall table; false when it is there already.
bool Enter(Wall* w) {
    for (int i = 0; i < L.wallCount; ++i)
        if (L.wallTable[static_cast<size_t>(i)].wall == w) return false;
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
