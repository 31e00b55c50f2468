// The steps of a game tick that the frame renderer runs around its drawing
// (FrameRenderer::GameFrame). The game layer and the sound mixer install
// them at start-up, so that they need nothing of the renderer.
#pragma once

#include <cstdint>

// The parts of a game tick that belong to the game loop. A step left empty
// is skipped.
struct FrameSteps {
    // Keyboard, hot keys, the player's move and the event queue; non-zero
    // ends the level.
    int32_t (*GameInputStep)() = nullptr;
    // True while the input holds the game (a joystick calibration): the
    // tick then only steps that and draws nothing, and the world waits.
    bool (*InputHold)() = nullptr;
    // The frame time, which also advances the world by one tick.
    void (*UpdateFrameTime)() = nullptr;
    // Empties this frame's sound-request list.
    void (*ResetSoundRequests)() = nullptr;
    // Whether the crosshair shows a missile-lock candidate.
    bool (*LockCandidate)() = nullptr;
    // The frame time in ms that sprite animations advance by (none: 0).
    const int32_t* FrameTime = nullptr;
};
extern FrameSteps TheFrameSteps;
