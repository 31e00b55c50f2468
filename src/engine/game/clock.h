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

// The game time: the millisecond clock less a pause offset. Reads it into
// GameClock and returns it.
int32_t GetGameTime();
// Sets the game time to t from now on (the offset becomes now - t) and
// GameClock to t. Pausing is saving GetGameTime and setting it back later.
void SetGameTime(int32_t t);

// The time of the tick being played in milliseconds (the game loop keeps it
// within 50..200 while a game runs); moves are scaled by it.
extern int32_t FrameTime;
