/*
 * Keeps the selected map objects and the clipboard, and carries out picking, splitting, moving and
 * deleting on them. Picking reads the current walls and things and adds entries through AddUnique;
 * the editing methods then act on those entries, guided by their parts and side. Objects are only
 * referred to, so one that leaves the map has to be dropped here as well. The clipboard holds
 * clones, and its floating flag decides who deletes them.
 */
#include "editcore/selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editcore/mapedit.h"
#include "engine/map/gamemap.h"
#include "engine/objects/mapdraw.h"
#include "engine/objects/thing.h"
#include "foundation/vline.h"

#include "engine/map/current.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"

SelectObjs Selection;

WorkList<Wall> AWalls;
WorkList<Room> ARooms;

// The early return also avoids a division by zero, and the 64-bit product keeps long walls from
// overflowing. A wall from (0, 0) to (10, 5) gives 3 * 5 / 10 = 1 at x = 3.
int32_t WallZAtX(const Wall& w, int32_t x) {
    if (w.x1 == w.x2 || w.z1 == w.z2) return w.z1;
    return static_cast<int32_t>(w.z1 + (static_cast<int64_t>(x) - w.x1) * (static_cast<int64_t>(w.z2) - w.z1) /
                                           (static_cast<int64_t>(w.x2) - w.x1));
}

// Takes over a heap-allocated entry; the caller must not use the pointer afterwards, since a
// duplicate is deleted here.
void SelectObjs::AddUnique(SelectObj* entry) {
    if (IndexOf(entry->object) >= 0) {
        delete entry;
        return;
    }
    Add(entry);
}

void SelectObjs::ReplaceObject(const GameObj* old, GameObj* neu) {
    for (SelectObj* e : *this)
        if (e->object == old) e->object = neu;
}

void SelectObjs::RemoveObject(const GameObj* object) {
    // Runs from the last index down, so that detaching an entry does not shift one still to be
    // visited.
    for (uint32_t i = Count(); i-- > 0;)
        if ((*this)[i]->object == object) DetachAt(i, myShouldDelete::Delete);
}

int32_t SelectObjs::IndexOf(const GameObj* object) const {
    for (uint32_t i = 0; i < Count(); ++i)
        if ((*this)[i]->object == object) return static_cast<int32_t>(i);
    return -1;
}

void SelectObjs::SetWallRooms(Room* room) {
    for (SelectObj* e : *this)
        if (auto* w = dynamic_cast<Wall*>(e->object)) w->SetRoom(e->side < 0 ? Wall::FrontSide : Wall::BackSide, room);
}

// A wall with the room on both sides is taken by the first pass only, with side -256. A wall that
// was already selected keeps its earlier parts and side.
void SelectObjs::SelectRoomWalls(const Room* room) {
    for (Wall* w : *CurrentWalls)
        if (w->GetRoom(Wall::FrontSide) == room) AddUnique(w, 3, -256);
    for (Wall* w : *CurrentWalls)
        if (w->GetRoom(Wall::FrontSide) != room && w->GetRoom(Wall::BackSide) == room) AddUnique(w, 3, 256);
}

Room* RoomAt(int32_t x, int32_t z) {
    int64_t best = 32000;
    Room* room = nullptr;
    if (!CurrentWalls) return nullptr;
    for (Wall* w : *CurrentWalls) {
        // The strict bounds leave out vertical walls, walls that merely end at x, and walls whose
        // x1 is not below x2.
        if (!(w->x1 < x && x < w->x2)) continue;
        const int32_t zl = WallZAtX(*w, x);
        const int64_t d = zl < z ? static_cast<int64_t>(z) - zl : static_cast<int64_t>(zl) - z;
        if (d < best) {
            best = d;
            // The front side faces larger z: with the wall at z 100 and the point at 130, d is 30
            // and the front room is taken. A null room here still replaces the room of a farther
            // wall.
            room = w->GetRoom(zl < z ? Wall::FrontSide : Wall::BackSide);
        }
    }
    return room;
}

Room* FindRoomAt(int32_t x, int32_t z) {
    Room* room = RoomAt(x, z);
    if (room) Selection.SelectRoomWalls(room);
    return room;
}

// ------------------------------------------------------------------ picking

Wall* SelectObjs::PickWall(int32_t x, int32_t z) {
    Wall* best = nullptr;
    int bestD = 1000;
    for (Wall* w : *CurrentWalls) {
        VLine line;
        line.SetFromWall(*w);
        const int d = line.Distance(static_cast<float>(x), static_cast<float>(z));
        if (d >= 0 && d < bestD) {
            bestD = d;
            best = w;
            if (d == 0) break;
        }
    }
    if (best) AddUnique(best, 3, 0);
    return best;
}

Thing* SelectObjs::PickThing(int32_t x, int32_t z) {
    Thing* best = nullptr;
    // More than any distance in the square tested below, whose corners lie about 181 units away.
    int64_t bestD = 10000;
    for (Thing* t : *CurrentThings) {
        const int32_t tx = t->x >> 16, tz = t->z >> 16;
        if (tx < x - 128 || tx >= x + 128 || tz < z - 128 || tz >= z + 128) continue;
        const double dx = tx - x, dz = tz - z;
        const int64_t d = static_cast<int64_t>(std::sqrt(dx * dx + dz * dz));
        if (d < bestD) {
            bestD = d;
            best = t;
        }
    }
    if (best) AddUnique(best, 0, 0);
    return best;
}

bool SelectObjs::SelectWallEndsAt(int32_t x, int32_t z) {
    Clear();
    for (Wall* w : *CurrentWalls)
        if (const int end = w->WhichEnd(x, z)) AddUnique(w, static_cast<uint32_t>(end), 0);
    return Count() > 0;
}

bool SelectObjs::SelectWallEndsInRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    auto inside = [&](int32_t x, int32_t z) { return l <= x && x < r && t <= z && z < b; };
    bool any = false;
    for (Wall* w : *CurrentWalls) {
        // Both ends inside give 1 + 2 = 3, the whole wall.
        const uint32_t parts = (inside(w->x1, w->z1) ? 1u : 0u) + (inside(w->x2, w->z2) ? 2u : 0u);
        if (!parts) continue;
        AddUnique(w, parts, 0);
        any = true;
    }
    return any;
}

bool SelectObjs::SelectThingsInRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    bool any = false;
    for (Thing* th : *CurrentThings) {
        const int32_t x = th->x >> 16, z = th->z >> 16;
        if (l <= x && x < r && t <= z && z < b) {
            AddUnique(th, 0, 0);
            any = true;
        }
    }
    return any;
}

// ---------------------------------------------------------------- editing

void SelectObjs::SplitWall(Wall* wall, int32_t x, int32_t z) {
    auto* copy = static_cast<Wall*>(wall->Clone(0x23));
    copy->x1 = x;
    copy->z1 = z;
    copy->x2 = wall->x2;
    copy->z2 = wall->z2;
    copy->AddToMap();
    wall->x2 = x;
    wall->z2 = z;
    Clear();
    AddUnique(wall, 2, 0);
    AddUnique(copy, 1, 0);
}

void SelectObjs::MoveBy(int32_t x, int32_t z) {
    for (SelectObj* e : *this) e->object->Move(x, z, e->parts & 3);
}

void SelectObjs::FinishVertexEdit(GameMap& map) {
    // The pointers are gathered first because Clear deletes the entries they are read from; the
    // walls themselves survive it.
    std::vector<Wall*> walls;
    for (SelectObj* e : *this)
        if (auto* w = dynamic_cast<Wall*>(e->object)) walls.push_back(w);
    Clear();
    for (Wall* w : walls) {
        if (w->IsZeroLength())
            DeleteObject(map, w);
        else
            w->Normalize();
    }
}

void SelectObjs::DeleteAll(GameMap& map) {
    std::vector<GameObj*> objects;
    for (SelectObj* e : *this) objects.push_back(e->object);
    Clear();
    for (GameObj* o : objects) DeleteObject(map, o);
}

void SelectObjs::CollectRooms() {
    ARooms.Flush(myShouldDelete::NoDelete);
    for (SelectObj* e : *this) {
        auto* w = dynamic_cast<Wall*>(e->object);
        if (!w) continue;
        Room* r = w->GetRoom(e->side < 0 ? Wall::FrontSide : Wall::BackSide);
        if (r && ARooms.Find(r) == NotFound) ARooms.Add(r);
    }
}

bool SelectObjs::RoomUsedElsewhere(const Room* room) const {
    for (Wall* w : *CurrentWalls)
        if (IndexOf(w) < 0 && (w->GetRoom(Wall::FrontSide) == room || w->GetRoom(Wall::BackSide) == room)) return true;
    return false;
}

void SelectObjs::Draw(MapDraw& dc) const {
    MapPenGuard pen(dc, MapPen{MapGreen, 1});
    for (const SelectObj* e : *this) e->object->DrawInMap(dc, 5 + (e->side < 0 ? 16 : 0) + (e->side > 0 ? 32 : 0));
}

// -------------------------------------------------------------- clipboard

ClipBrd Clipboard;

// Zoom 0 gives 256 >> 3 = 32, and zoom 4 would give 2, which is raised to 4. The shift count is
// capped because shifting by 32 or more is undefined.
int32_t PasteStep(int zoom) {
    if (zoom + 3 <= 0) return 256;
    return std::max<int32_t>(4, 256 >> std::min(zoom + 3, 31));
}

uint32_t ClipBrd::CanCopy() const { return Selection.Count(); }

void ClipBrd::Forget() {
    // Unpasted copies are the clipboard's own; pasted ones are the map's.
    entries.Flush(floating ? myShouldDelete::NoDelete : myShouldDelete::Delete);
}

// Forget has to run while floating still describes the old entries; resetting the flag first would
// delete objects that belong to the map.
void ClipBrd::TakeCopiesOfSelection() {
    Forget();
    for (SelectObj* e : Selection) entries.Add(e->object->Clone(0x22));
    floating = false;
}

void ClipBrd::Cut(GameMap& map) {
    // The clones must be made before DeleteAll takes the originals out of the map.
    TakeCopiesOfSelection();
    Selection.DeleteAll(map);
}

void ClipBrd::Copy() {
    TakeCopiesOfSelection();
    Selection.Clear();
}

// The first paste puts the clipboard's own copies into the map. Each later one clones the entries
// and refers to the clones instead, so at zoom 0 repeated pastes step by 32 units from wherever
// the previous ones now lie.
void ClipBrd::Paste(int zoom) {
    if (floating)
        for (GameObj*& o : entries) o = o->Clone(0x22);
    const int32_t d = PasteStep(zoom);
    for (GameObj* o : entries) {
        o->Move(d, d, 7);
        o->AddToMap();
    }
    floating = true;
    pastedInto = CurrentMap ? CurrentMap->IndexOf(CurrentMap->CurrentSubMap()) : -1;
    if (entries.Count() && CurrentMap && CurrentMap->CurrentSubMap()) CurrentMap->CurrentSubMap()->SetCompiled(false);
}

void ClipBrd::MoveBy(int32_t dx, int32_t dz) {
    for (GameObj* o : entries) o->Move(dx, dz, 7);
    // The floating objects are in the sub-map they were pasted into, which
    // need not be the one shown now.
    if (floating && entries.Count() && CurrentMap && pastedInto >= 0 && pastedInto < CurrentMap->Count())
        CurrentMap->SubMapAt(pastedInto).SetCompiled(false);
}

void ClipBrd::Draw(MapDraw& dc) const {
    if (!floating) return;
    MapPenGuard pen(dc, MapPen{MapBlue, 1});
    for (const GameObj* o : entries) o->DrawInMap(dc, 0);
}

void ClipBrd::RemoveObject(const GameObj* object) {
    if (!floating) return;  // unpasted copies are in no map
    for (uint32_t i = entries.Count(); i-- > 0;)
        if (entries[i] == object) entries.DetachAt(i, myShouldDelete::NoDelete);
}

// Unpasted copies stay, so they can still be pasted into the next map.
void ClipBrd::MapCleared() {
    if (floating) entries.Flush(myShouldDelete::NoDelete);
}
