#include "editor/game/session_seam.h"

#include "engine/game/session.h"

// The game window's calls, now answered by the engine's session.
namespace SessionSeam {

void StartGame() { ::StartGame(); }
void StopGame() { ::StopGame(); }
bool GameRunning() { return ::GameRunning != 0; }
void DrawStartScreen() { ::DrawStartScreen(); }
void DrawEndScreen(bool done) {
    if (done)
        DrawGameDoneScreen();
    else
        DrawGameOverScreen();
}

}  // namespace SessionSeam
