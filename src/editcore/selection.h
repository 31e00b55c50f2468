// The editor's selection: entries naming map objects of the current sub-map,
// with the wall ends and the wall side each entry stands for. The selection
// owns its entries, never the objects.
#pragma once

#include <cstdint>

#include "foundation/vector.h"

class GameMap;
class GameObj;
class MapDraw;
class Room;
class Thing;
class Wall;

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
    // Picking, on the current sub-map. A wall within a distance below 1000
    // whose perpendicular foot lies on it (parts 3); the nearest thing in the
    // 256-unit square around the point (parts 0). The one found is selected.
    Wall* PickWall(int32_t x, int32_t z);
    Thing* PickThing(int32_t x, int32_t z);
    // Empties the selection, then selects the walls with an end exactly at
    // the point with that end as parts (1 when both). True when any.
    bool SelectWallEndsAt(int32_t x, int32_t z);
    // Walls with an end in l <= x < r, t <= z < b, parts the ends inside;
    // things at a position inside. True when any.
    bool SelectWallEndsInRect(int32_t l, int32_t t, int32_t r, int32_t b);
    bool SelectThingsInRect(int32_t l, int32_t t, int32_t r, int32_t b);
    // A copy of the wall with everything continues from (x, z) to its second
    // end, which becomes (x, z); the selection holds both ends at (x, z).
    void SplitWall(Wall* wall, int32_t x, int32_t z);
    // The covered ends of each entry (or the thing) are placed at (x, z).
    void MoveBy(int32_t x, int32_t z);
    // Selected walls whose ends now coincide leave the map, the others are
    // normalized; the selection is emptied.
    void FinishVertexEdit(GameMap& map);
    // Every selected object leaves the map; the selection is emptied.
    void DeleteAll(GameMap& map);
    // The distinct rooms on the entries' recorded sides, into ARooms.
    void CollectRooms();
    // A wall that is not selected has the room on a side.
    bool RoomUsedElsewhere(const Room* room) const;
    // Green pen, every object with code 5 (+16 front side, +32 back side).
    void Draw(MapDraw& dc) const;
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

// The clipboard: copies of map objects. Copies that were cut or copied and
// not pasted belong to the clipboard, which deletes them when it forgets
// them; once pasted (floating) they belong to the map and the clipboard only
// refers to them, and forgets any that leaves the map.
class ClipBrd {
public:
    ~ClipBrd() { Forget(); }
    uint32_t CanCopy() const;
    void Cut(GameMap& map);
    void Copy();
    // Copies of the entries (when they are already in the map) move by a
    // step that depends on the zoom exponent and enter the current sub-map,
    // which is marked not compiled.
    void Paste(int zoom);
    void MoveBy(int32_t dx, int32_t dz);
    void Draw(MapDraw& dc) const;
    void Rotate90cw() {}
    void Rotate90ccw() {}
    // Empties the clipboard (Select None); the floating flag stays.
    void Forget();
    // An object that leaves the map is no longer the clipboard's.
    void RemoveObject(const GameObj* object);
    // The map's objects are all gone (File New, Open): drops the pasted
    // entries without deleting them.
    void MapCleared();

    bool floating = false;
    // The index of the sub-map the floating objects were pasted into.
    int32_t pastedInto = -1;
    IVector<GameObj> entries{20, 20};

private:
    void TakeCopiesOfSelection();
};

// The editor's one clipboard.
extern ClipBrd Clipboard;

// The paste step for a zoom exponent: 256 when zoom + 3 <= 0, else 256 >>
// (zoom + 3), at least 4.
int32_t PasteStep(int zoom);
