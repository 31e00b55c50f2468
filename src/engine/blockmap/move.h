// Movement and collision: moving a movable thing through the current map.
//
// One call computes the step of one tick, finds the nearest obstacle on the
// way among the walls and things of the 3 x 3 block-map cells around the
// mover, and decides whether the mover passes, stops, slides or hits
// something; it changes the mover's room and, through portals, its sub-map,
// and keeps it between floor and ceiling. The geometry is computed in single
// precision in whole map units and written back as 16.16.
//
// The entry points share one work record and are not re-entrant. Messages
// that a move sends (pick-ups taken, mines rammed, rooms entered) are queued
// and delivered once the move is over, so a handler that moves things does
// not disturb the move that sent its message. Every entry point leaves the
// published sub-map lists as it found them (the player's sub-map change
// re-publishes the new current sub-map).
#pragma once

#include <cstdint>

class MovableDecor;
class Player;
class Room;
class Thing;
class Wall;

// Generic move along heading and pitch: speed 7 moves one unit per ms of
// FrameTime, each step down halves it; 0 does nothing. Returns 0 moved (or
// did not need to), 1 blocked by a wall or stopped by floor or ceiling, 2
// hit a thing (the mover stays where it was; a projectile always ends at the
// point it reached).
int BMapMove(MovableDecor* mover, int32_t speed);
// The same for actors, horizontally; a rammed mine gets Hit 100.
int BMapMoveActor(MovableDecor* actor, int32_t speed);
// The player to (x, z, y) in 16.16, sinking `fall` whole units this tick,
// with sliding along what stops it. Returns 1 after a slide or when floor or
// ceiling moved the player, else 0.
int BMapMovePlayer(Player* player, int32_t x, int32_t z, int32_t y, int32_t fall);
// The player's second move after a slide, from the restart point toward the
// slide target; `room` is the destination found so far. Returns 1.
int ContinuePlayerSlide(Player* player, Room* room, int32_t fall);
// Straight up or down by dy (16.16); 1 when floor or ceiling stopped it.
int BMapMoveVertical(MovableDecor* mover, int32_t dy);

// What the last move found, readable until the next one.
struct MoveOutcome {
    Wall* hitWall = nullptr;
    Thing* hitThing = nullptr;
    // The mover's heading reflected about the face it hit (the heading
    // itself when it hit nothing).
    int32_t mirrorHeading = 0;
    // The mover rests on, or was lifted to, its floor line.
    bool onGround = false;
};
extern MoveOutcome LastMove;

// The ship the player last ran into; set only by the moves, cleared by the
// player.
extern MovableDecor* ShipInReach;

// Entries the bounded lists of a move could not hold (touched things,
// crossed and overlapped walls, crossings, queued messages), counted since
// start-up: the extra entries are dropped.
extern uint32_t MoveListOverflows;
