// The editor's selection: entries naming map objects of the current sub-map,
// with the wall ends and the wall side each entry stands for. The selection
// owns its entries, never the objects.
#pragma once

#include <cstdint>

#include "foundation/vector.h"

class GameObj;
class Room;

struct SelectObj {
    GameObj* object = nullptr;
    // A wall's ends covered: bit 0 the first, bit 1 the second; 0 for things.
    uint32_t parts = 0;
    // A wall's side: -256 front, +256 back, 0 none.
    int32_t side = 0;
};

class SelectObjs : public IVector<SelectObj> {
public:
    SelectObjs() : IVector<SelectObj>(20, 20) {}

    // Adds the entry unless its object already has one (then the entry is
    // deleted and the existing one stays as it was).
    void AddUnique(SelectObj* entry);
    void AddUnique(GameObj* object, uint32_t parts, int32_t side) { AddUnique(new SelectObj{object, parts, side}); }
    // The entry of old now names neu.
    void ReplaceObject(const GameObj* old, GameObj* neu);
    // Drops the entry of an object that leaves the map.
    void RemoveObject(const GameObj* object);
    // Index of the object's entry, or -1.
    int32_t IndexOf(const GameObj* object) const;
    // Every entry's wall gets the room on its recorded side: a negative side
    // sets the front room, any other the back room.
    void SetWallRooms(Room* room);
    // Walls whose front room is the room (side -256), then the other walls
    // whose back room is it (side +256), whole walls.
    void SelectRoomWalls(const Room* room);
    // Empties the selection (the entries are deleted, the objects stay).
    void Clear() { Flush(myShouldDelete::Delete); }
};

// The editor's one selection.
extern SelectObjs Selection;

class Wall;
// Work lists that own nothing: the island candidates of the room finder and
// the rooms collected from the selection.
template <class T>
class WorkList : public IVector<T> {
public:
    WorkList() : IVector<T>(50, 10) { this->OwnsElements(false); }
};
extern WorkList<Wall> AWalls;
extern WorkList<Room> ARooms;

// The room around a point, looking straight up and down from it: the room
// on the facing side of the nearest wall with x1 < x < x2 (first wins ties).
// A room found has its walls added to the selection.
Room* FindRoomAt(int32_t x, int32_t z);
// The same without touching the selection.
Room* RoomAt(int32_t x, int32_t z);

// The z of the wall's line at x, integer division toward zero; z1 for a
// vertical or horizontal wall.
int32_t WallZAtX(const Wall& w, int32_t x);
