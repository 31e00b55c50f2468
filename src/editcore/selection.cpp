#include "editcore/selection.h"

#include "engine/map/current.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"

SelectObjs Selection;

WorkList<Wall> AWalls;
WorkList<Room> ARooms;

int32_t WallZAtX(const Wall& w, int32_t x) {
    if (w.x1 == w.x2 || w.z1 == w.z2) return w.z1;
    return static_cast<int32_t>(w.z1 + (static_cast<int64_t>(x) - w.x1) * (static_cast<int64_t>(w.z2) - w.z1) /
                                           (static_cast<int64_t>(w.x2) - w.x1));
}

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
        if (!(w->x1 < x && x < w->x2)) continue;
        const int32_t zl = WallZAtX(*w, x);
        const int64_t d = zl < z ? static_cast<int64_t>(z) - zl : static_cast<int64_t>(zl) - z;
        if (d < best) {
            best = d;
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
