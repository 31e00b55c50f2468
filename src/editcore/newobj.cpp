/*
 * Creates walls, rooms and things and measures the extent of the current walls. Each builder asks
 * CopyFrom for the defaults first, since they would overwrite values set earlier, and calls
 * AddToMap only once the object is filled in.
 */
#include "editcore/newobj.h"

#include <algorithm>

#include "editcore/selection.h"
#include "engine/map/current.h"
#include "engine/objects/decoration.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"

int32_t ClampMapCoord(int32_t v) { return std::clamp(v, MapCoordMin, MapCoordMax); }

Wall* NewWall(int32_t x1, int32_t z1, int32_t x2, int32_t z2) {
    x1 = ClampMapCoord(x1);
    z1 = ClampMapCoord(z1);
    x2 = ClampMapCoord(x2);
    z2 = ClampMapCoord(z2);
    // Tested after clamping, because distinct points outside the range can coincide: x 40000 and
    // 50000 both become 32767, so with equal z no wall is made.
    if (x1 == x2 && z1 == z2) return nullptr;
    auto* w = new StdWall;
    w->CopyFrom(nullptr, 0);
    w->SetPoints(x1, z1, x2, z2);
    w->AddToMap();
    return w;
}

void InsertRoom(Room* room) {
    room->AddToMap();
    Selection.SetWallRooms(room);
}

Room* NewRoom(int32_t floorHeight, int32_t ceilingHeight) {
    auto* r = new Room;
    r->CopyFrom(nullptr, 0);
    r->floorHeight = floorHeight;
    r->ceilingHeight = ceilingHeight;
    InsertRoom(r);
    return r;
}

Thing* NewThing(int32_t x, int32_t z) {
    auto* t = new Decoration;
    t->CopyFrom(nullptr, 0);
    t->role = 3;
    t->attr = 0;
    t->options = 0;
    // Positions are 16.16 fixed point. Clamping first keeps the product within int32_t: -32768 *
    // 65536 is exactly its minimum.
    t->x = ClampMapCoord(x) * 65536;
    t->z = ClampMapCoord(z) * 65536;
    t->AddToMap();
    return t;
}

Rect GetWallsBounds() {
    Rect r;
    bool any = false;
    if (!CurrentWalls) return r;
    for (const Wall* w : *CurrentWalls) {
        if (w->x1 == 0 && w->z1 == 0 && w->x2 == 0 && w->z2 == 0) continue;
        if (!any) {
            r = Rect{w->x1, w->z1, w->x2, w->z2};
            any = true;
            continue;
        }
        r.left = std::min(r.left, w->x1);
        r.top = std::min(r.top, w->z1);
        r.right = std::max(r.right, w->x2);
        r.bottom = std::max(r.bottom, w->z2);
    }
    return r;
}
