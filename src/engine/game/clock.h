// The game's clocks as the map objects read them.
#pragma once

#include <cstdint>

// The renderer's frame counter: raised by one after every drawn frame and set
// to 0 when a game's run-time state is reset. Walls and rooms compare it with
// the value they last saw, so their effects run at most once per drawn frame.
extern int32_t FrameCounter;

// The game clock in milliseconds, as the game loop last read it (the pausable
// game time). Elevators time their movements by it.
extern int32_t GameClock;

// The time of the tick being played in milliseconds (the game loop keeps it
// within 50..200 while a game runs); moves are scaled by it.
extern int32_t FrameTime;
