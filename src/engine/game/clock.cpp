#include "engine/game/clock.h"

int32_t FrameCounter = 0;
