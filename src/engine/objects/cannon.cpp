/*
 * Gives the turret its hit points and lets it fire on ticks when its aim is good.
 */
#include "engine/objects/cannon.h"

WR_STREAMABLE_IMPL(Cannon, 0);

GameObj* Cannon::Clone(uint32_t flags) const { return CloneInto(new Cannon(), flags); }

void Cannon::Activate() {
    AiAnim::Activate();
    const int s = attr & 15;
    // Strengths 8..11 give 750 and 12..15 give 1000.
    hitPoints = s < 4 ? WeakHitPoints[s] : StrongHitPoints[(s >> 2) & 3];
    StartThinking();
}

int Cannon::Think(int32_t firstSight) {
    // Levels 6..9 become FireAt's choices 10..13.
    if (Aim(32)) FireAt(level <= 5 ? level : level + 4, lastShot, firstSight);
    return 0;
}
