#include "engine/game/clock.h"

#include "platform/clock.h"

int32_t FrameCounter = 0;
int32_t GameClock = 0;

namespace {
// Unsigned, so the game time wraps with the millisecond clock and never
// overflows.
uint32_t g_pauseOffset = 0;
}  // namespace

int32_t GetGameTime() {
    GameClock = static_cast<int32_t>(Clock::Now() - g_pauseOffset);
    return GameClock;
}

void SetGameTime(int32_t t) {
    g_pauseOffset = Clock::Now() - static_cast<uint32_t>(t);
    GameClock = t;
}

int32_t FrameTime = 0;
