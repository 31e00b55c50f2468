#include "engine/game/clock.h"

int32_t FrameCounter = 0;
int32_t GameClock = 0;
int32_t FrameTime = 0;
