// SEAM: the game session as the game window calls it. Each function
// forwards to the engine's one of the same name (engine/game/session.h:
// StartGame, StopGame, GameRunning, DrawStartScreen, DrawGameDoneScreen,
// DrawGameOverScreen). The start screen names the mission after
// GameMapFileName, which the client sets when it opens, saves or clears a
// map. Replace the calls in gamewindow.cpp with the engine's and delete this
// file.
#pragma once

#include <cstdint>

namespace SessionSeam {

void StartGame();
void StopGame();
bool GameRunning();
void DrawStartScreen();
void DrawEndScreen(bool done);

}  // namespace SessionSeam
