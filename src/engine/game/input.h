// The game's per-frame input: the key table sampled by PC scan code, the hot
// keys, the player's move and the event pump, and the reset of the game's
// run-time state.
//
// The key table has 128 slots, one per set-1 scan code. Each slot keeps the
// game-clock times of the key's last press and release (release 0 while the
// key is down). A sample turns the table into KeyHeld:
//   > 0  the key is down, or was let go since the sample before: the
//        milliseconds since its press, or the length of the press;
//   <= 0 the key is up: minus the milliseconds since its release.
// The keyboard is read through platform/keystate.h, where a press and
// release between two samples still counts as one press.
//
// Hot keys act once per press: a key acts when its slot first reads > 0 and
// not again until it has read <= 0. Nothing here waits for a key to be let
// go, so the window keeps handling its events while keys are held.
#pragma once

#include <cstdint>

inline constexpr int32_t KeySlots = 128;

// The result of the last sample, per scan code.
extern int32_t KeyHeld[KeySlots];

// The game's calls into the player and the control panel, filled in by the
// parts that own them (a call left empty is skipped; an empty IsDead is
// false).
struct GameInputHooks {
    // Player::IsDead of the current player.
    bool (*PlayerIsDead)() = nullptr;
    // Player::Update (elapsed ms) of the current player: its move and fire.
    void (*PlayerUpdate)(int32_t elapsed) = nullptr;
    // Player::UpdatePanel of the current player.
    void (*PlayerUpdatePanel)() = nullptr;
    // ControlPanel::DrawBackground and ControlPanel::SetViewSize of the
    // current panel.
    void (*PanelDrawBackground)() = nullptr;
    void (*PanelSetViewSize)(int32_t size) = nullptr;
};
extern GameInputHooks TheGameInputHooks;

// Start-up: empties the ready event list, builds the game's joystick
// (detecting it, with the warning when there is none) and makes
// GameInputStep and GameInputHold the renderer's input steps. Run once the
// program's application object exists and its joystick device is installed.
void InitGameInput();

// One slot from the state of the key that feeds it: a key seen down whose
// release time is not 0 is pressed now; a key seen up that is down is
// released now. "Now" is GameClock as the last clock reading left it.
void SetKeyState(int32_t slot, bool down);
// Reads every key of the game's table into its slot.
void ReadKeyboard();
// Reads the keyboard and fills KeyHeld; returns the game milliseconds since
// the previous sample.
int32_t SampleKeyboard();
// Every slot up (press 0, release 1), and every key the game reads queried
// once, so presses made before the game are forgotten.
void ResetKeyboard();

// The first step of every game frame: samples the keys, handles ESC and the
// hot keys, moves the player and delivers the ready events. Returns 1 when
// the level must end (ESC, or the player is dead), else 0.
//   J   calibrates the joystick (see below)
//   F3  next view size of the control panel
//   F4  DamageOn toggles
//   F2  DETAIL 0 -> 1 -> 2 -> 3 -> 0
//   F5  WalkThrough toggles
//   I, F1, T are read and do nothing.
int32_t GameInputStep();

// The J calibration runs as steps, one per window tick, so the window keeps
// handling its events meanwhile. While it runs, each game frame only steps
// it (GameInputHold, the renderer's input hold): nothing is drawn and the
// world does not advance. When it ends, by button 1 or by ESC, the panel and
// the player's panel are drawn again, the text is cleared, and the game
// clock is set back to where it stood when J was pressed, so the calibration
// takes no game time. The ESC that cancels it does not also end the level.
bool GameCalibrating();
void GameCalibrationTick();
// Steps a running calibration and answers true; false when none runs.
bool GameInputHold();

// Delivers the ready event list.
void PumpEvents(int32_t elapsed);

// Before and after a game: the ready events dropped, the keyboard reset, the
// last sample at 2, the game clock at 10, the frame counter at 0, a running
// calibration abandoned, and the joystick centred.
void ResetGameRuntime();
