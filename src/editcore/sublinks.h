// Joining a wall or a room of the current sub-map to another sub-map: wall
// portals get a partner wall there, floor and ceiling links a room there and
// partner walls for the room's selected walls. Target numbers are sub-map
// index + 1, 0 for no link.
#pragma once

#include <cstdint>

class GameMap;
class Room;
class Wall;

// In the published sub-map: the first wall with the same first and second
// end points as the given wall; none otherwise.
Wall* FindPartnerWall(const Wall& wall);

// On the wall of the first selection entry: the link parts (0x1000 middle,
// 0x2000 upper, 0x4000 lower) lead to sub-map target - 1, or (target 0) the
// link is dropped together with the partner wall of the old target.
void LinkWallToSubMap(GameMap& map, uint32_t part, int32_t target);
// The same on a given wall of the current sub-map.
void LinkWallToSubMap(GameMap& map, Wall& wall, uint32_t part, int32_t target);

// The room (whose walls the selection holds) sees sub-map floorTarget - 1
// below its floor and ceilingTarget - 1 above its ceiling, each through a new
// room there; visible bit 1 makes the floor link visible, bit 2 the ceiling.
void LinkRoomToSubMap(GameMap& map, Room* room, int32_t floorTarget, int32_t ceilingTarget, uint32_t visible);
