// SEAM: the game session, the game clock and the player's dying steps as the
// game window needs them, until the session work (StartGame, StopGame,
// DrawStartScreen, DrawGameOverScreen, DrawGameDoneScreen) is in the
// engine. Each function here stands for the one of the same name there and
// does only what the engine offers today: the map's own start, stop,
// broadcast and unlink, the text console, the frame counter. Replace the
// calls in gamewindow.cpp and delete this file when they land.
#pragma once

#include <cstdint>

namespace SessionSeam {

void StartGame();
void StopGame();
bool GameRunning();
void DrawStartScreen();
void DrawEndScreen(bool done);

}  // namespace SessionSeam
