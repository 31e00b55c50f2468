// The game-wide switches, each written only by the code that owns it.
#pragma once

#include <cstdint>

// 0 = no game, 1 = playing, 2 = the in-game edit mode. Messages reach map
// objects only while it is 1. Set by the editor's commands.
extern int32_t GameMode;
// Ends the running level at once (the input step, an empty BSP tree); cleared
// when the game window is made.
extern int32_t GameAbort;
// Set when the player reaches an exit room; the level ends as done.
extern int32_t MissionDone;
// Hot-key switches, reset at game start.
extern int32_t DamageOn;
extern int32_t WalkThrough;

// Puts every switch above back to its start-up value (0, damage on).
void ResetGameState();
