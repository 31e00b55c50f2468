/*
 * Drives the flying machines: while hunting they aim, fire and move, and a move that returns
 * non-zero switches them to evading until a timer runs out.
 */
#include "engine/objects/flyers.h"

#include "engine/game/random.h"

WR_STREAMABLE_IMPL(Ship, 0);
WR_STREAMABLE_IMPL(Hover, 0);

GameObj* Ship::Clone(uint32_t flags) const { return CloneInto(new Ship(), flags); }
GameObj* Hover::Clone(uint32_t flags) const { return CloneInto(new Hover(), flags); }

void Flyer::Activate() {
    AiAnim::Activate();
    hitPoints = StrongHitPoints[attr & 3];
    StartThinking();
}

void Flyer::MoveAndReact() {
    if (Move(SpeedClass()) == 0) return;
    aiState = Evade;
    timer = 20;
    if (GameRand() % 8 == 0) {
        heading = GameRand() % 1024;
        // A draw of 0 gives -64, which wraps to 960.
        pitch = ((GameRand() % 128) - 64) & 1023;
    }
}

int Flyer::Think(int32_t firstSight) {
    if (aiState == Hunt) {
        if (Aim(32)) FireAt(WeaponChoice(), lastShot, firstSight);
        MoveAndReact();
    } else if (aiState == Evade) {
        // From 20, the timer turns negative on the 21st call unless restarted.
        if (--timer < 0) aiState = Hunt;
        MoveAndReact();
    }
    return 0;
}
