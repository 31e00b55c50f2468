// Finding the walls around a point: the closed loop of walls that encloses
// it and the loops of the islands (pillars, inner walls) inside that loop.
// The result is left in the selection, one entry per wall with the side of
// the wall the area lies on (-256 front, +256 back), ready for the Room tool
// to give all of them one room.
#pragma once

#include <cstdint>

class Wall;

// "None" for distances.
inline constexpr int32_t NoDistance = 32000;

// True when a loop around the point was found and every island inside it
// traced. No loop: false and an empty selection. An island that does not
// close: false, the outer loop and the islands traced so far stay selected.
bool FindRoomWalls(int32_t x, int32_t z);
// The nearest wall with x1 <= x < x2 whose line at x lies above the point by
// more than gap; added with parts 1 and side +256. Its distance, or NoDistance.
int32_t PickWallAbove(int32_t x, int32_t z, int32_t gap);
// One step of a trace from a corner of wall: the other wall at the corner
// with the sharpest turn (rightmost for direction >= 0, leftmost otherwise).
// endFlag 0: the corner is the wall's second end, 1: its first end; on
// return it tells the same of the wall found.
Wall* NextWallAtCorner(const Wall* wall, int& endFlag, int32_t direction);
// Traces from the selection's last entry back to its wall.
bool TraceLoop();
// Whether the point lies inside the loop of the selection's entries from
// first on (a ray upward crossing an odd number of walls).
bool PointInLoop(int32_t x, int32_t z, uint32_t first);
bool FirstEndInLoop(const Wall& wall, uint32_t first);
bool LoopTouchesWall(const Wall& wall, uint32_t first);
bool AddHoleLoops();
