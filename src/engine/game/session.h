// The game session: starting and stopping a game on the current map, the
// run-time lists kept in step with it, the frame time and the world's tick,
// and the text screens shown before and after a level.
//
// One tick of a running game (game mode 1), as the frame renderer drives it:
//   the input step (keys, hot keys, the player's move and fire, the ready
//   events), then in UpdateFrameTime the world: the actors think, the
//   projectiles fly, the explosions burn, the elevators move and the panel
//   ticks; then the frame is drawn.
#pragma once

#include <cstdint>
#include <string>

// 1 between StartGame and StopGame.
extern int32_t GameRunning;
// The actors still to be beaten on the level: 0 at game start and stop, the
// actors count themselves into it.
extern int32_t LiveTargets;
// The path of the map file being played, as the user opened it; the start
// screen names the mission after it. Set by whoever loads the map.
extern std::string GameMapFileName;

// Once per run (later calls do nothing): the weapon sets, the plain panel
// current at view size 0, and the session's steps and the player's and the
// panel's hooks installed into the renderer and the input.
void InitGameSession();
// After File New and File Open: a running game is stopped, then every
// run-time list is emptied.
void ResetGameLists();
// Called after a map is created or read; nothing to do.
void OnMapLoaded();
// Before a map is read: the run-time lists emptied.
void FlushGameLists();

// Starts a game on the current map (a running one is stopped first).
void StartGame();
// Stops the running game and leaves the map as it was loaded; nothing when
// no game runs.
void StopGame();

// Once per game frame: measures the frame time (the mean of the last real
// interval and the previous frame time, 100 for the first frame, kept within
// 50..200) into FrameTime, and unless the game is edited (mode 2) advances
// the world by one tick.
void UpdateFrameTime();

// The text screens, on the text console.
void DrawStartScreen();
void DrawGameDoneScreen();
void DrawGameOverScreen();
