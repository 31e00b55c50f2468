/*
 * Defines the shared game switches, display settings and frame-step table; the reset leaves
 * Detail, DepthShift and the steps untouched.
 */
#include "engine/game/gamestate.h"

#include "engine/game/display.h"
#include "engine/game/framesteps.h"

int32_t GameMode = 0;
int32_t GameAbort = 0;
int32_t MissionDone = 0;
int32_t DamageOn = 1;
int32_t WalkThrough = 0;

FrameSteps TheFrameSteps;

int32_t Detail = 0;
int32_t DepthShift = 23;

void ResetGameState() {
    GameMode = 0;
    GameAbort = 0;
    MissionDone = 0;
    DamageOn = 1;
    WalkThrough = 0;
}
