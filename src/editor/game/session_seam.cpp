#include "editor/game/session_seam.h"

#include "engine/audio/gameaudio.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/gameobj.h"
#include "engine/objects/player.h"
#include "foundation/console.h"
#include "foundation/frame.h"

namespace SessionSeam {

namespace {
bool g_running = false;
}  // namespace

void StartGame() {
    if (g_running) StopGame();
    DamageOn = 1;
    WalkThrough = 0;
    if (!CurrentMap) return;
    CurrentMap->Broadcast(MapStart, 0, 0);
    CurrentMap->StartGame();
    ClearText();
    if (GameMode != 2) StartGameAudio();
    PresentFrame();
    g_running = true;
}

void StopGame() {
    if (!g_running) return;
    if (CurrentMap) {
        CurrentMap->Broadcast(MapEnd, 0, 0);
        CurrentMap->StopGame();
        CurrentMap->Unlink();
    }
    StopGameAudio();
    g_running = false;
    SetViewSize(0);
}

bool GameRunning() { return g_running; }

void DrawStartScreen() {
    ClearText();
    SetTextColor(0x88);
    TextGotoXY(4, 28);
    TextPrintf("%s", "*********** WENDROVIK ***********");
    SetTextColor(0x2F);
    SetTextBackground(0x20);
    TextGotoXY(8, 3);
    TextPrintf("%s", "Press SPACE to Start Game");
    SetTextBackground(0);
    PresentFrame();
}

void DrawEndScreen(bool done) {
    ClearText();
    SetTextColor(0xA8);
    TextGotoXY(8, 18);
    TextPrintf("%s", done ? "       GAME DONE" : "       GAME OVER");
    PresentFrame();
}

}  // namespace SessionSeam
