// Making new map objects in the current sub-map, and measuring it.
//
// Every new object is constructed, given its class's defaults
// (GameObj::CopyFrom with no source), set up with what the caller knows and
// appended to the current sub-map's list of its kind. None of these marks the
// sub-map modified; the callers do. Coordinates are clamped to the map file's
// signed 16-bit range, so an object made here can always be saved.
#pragma once

#include <cstdint>

#include "foundation/rect.h"

class Room;
class Thing;
class Wall;

// The smallest and largest coordinate a map file can hold.
inline constexpr int32_t MapCoordMin = -32768;
inline constexpr int32_t MapCoordMax = 32767;
int32_t ClampMapCoord(int32_t v);

// A StdWall from (x1, z1) to (x2, z2), normalized; none (and nothing added)
// when the two points are the same.
Wall* NewWall(int32_t x1, int32_t z1, int32_t x2, int32_t z2);
// A Room with the two heights, which becomes the room of every selected wall
// on its recorded side.
Room* NewRoom(int32_t floorHeight, int32_t ceilingHeight);
// The same for a room made by the caller and not yet in the map.
void InsertRoom(Room* room);
// A plain Decoration at (x, z) whole map units.
Thing* NewThing(int32_t x, int32_t z);
// The union of the walls' (x1, z1, x2, z2) as stored, over the walls whose
// four values are not all 0; (0, 0, 0, 0) without such walls.
Rect GetWallsBounds();
