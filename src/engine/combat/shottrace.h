// Shot tracing and blast damage.
//
// A straight line is walked through the block map, cell column by cell
// column, to tell whether anything blocks the line of sight between two
// things (LineBlocked) and what an instant-hit shot meets first (TraceShot):
// walls, floors and ceilings, openings between rooms, actors, the player,
// and once a portal into another sub-map. DoBlastDamage hurts the actors in
// the 3 x 3 cells around an explosion and the player.
//
// The line walk keeps its state in one record and is not re-entrant; the
// published sub-map lists are put back as they were found.
#pragma once

#include <cstdint>

class Decoration;
class Thing;
class Wall;

// What the last TraceShot met, readable until the next one.
struct TraceOutcome {
    Thing* hitThing = nullptr;
    Wall* hitWall = nullptr;
    // The hit point (16.16), pulled back 8 units along the ray.
    int32_t x = 0, z = 0, y = 0;
    int32_t subMap = 0;
};
extern TraceOutcome LastTrace;

// Traces a shot from the shooter (at a quarter of its sprite's height above
// its y) along heading and pitch for 4096 units. 1 when something was hit:
// a wall, floor or ceiling, an actor (a shot of the player) or the player
// (a shot of anyone else), or the edge of the block map.
int TraceShot(Decoration* shooter, int32_t heading, int32_t pitch);

// 1 when the line from a (a quarter of its sprite's height above its y) to b
// (at its y) is blocked, or when a and b are in different sub-maps; else 0.
int LineBlocked(Decoration* a, Decoration* b);

// Deals a blast around source: every actor of the 3 x 3 cells around it and
// then the current player within radius + 70 units (by the engine's
// distance estimate) receives Hit with (radius - d + 70) x power / radius + 1
// in mode 2. Returns 1 when at least one was within reach.
//
// A blast asked for while another is being dealt (a mine that dies in it
// blows up in turn) is queued with the source's position and dealt when the
// current one is done; that call returns 0.
int DoBlastDamage(Decoration* source, int32_t radius, int32_t power, int32_t mode);
// Blasts that could not be queued (more than 64 set off by one), counted
// since start-up.
extern uint32_t DroppedBlasts;
