/*
 * Drives the walker through three states: Hunt aims, fires and advances, Evade walks for a while,
 * and StandAndShoot fires on the spot. Stopped picks the next state and its timer when a move
 * fails, and a timer that runs out leads back to Hunt.
 */
#include "engine/objects/walker.h"

#include <cstdlib>

#include "engine/blockmap/move.h"
#include "engine/combat/shottrace.h"
#include "engine/game/random.h"
#include "engine/map/current.h"
#include "engine/objects/player.h"
#include "engine/objects/wall.h"
#include "foundation/fixed.h"

WR_STREAMABLE_IMPL(Walker, 0);

GameObj* Walker::Clone(uint32_t flags) const { return CloneInto(new Walker(), flags); }

void Walker::Activate() {
    // Starting from -30000 units lets FitHeight settle the walker on the floor whatever height it
    // had before.
    y = -30000 * 65536;
    FitHeight();
    AiAnim::Activate();
    hitPoints = WeakHitPoints[attr & 3];
    StartThinking();
}

int Walker::MoveStep(int32_t speedClass) { return BMapMoveActor(this, speedClass); }

bool Walker::WalkerAim() {
    if (!CurrentPlayer) return false;
    // The pitch is corrected in one step: no error exceeds half a turn.
    const AimErrors e = TurnToward(20 * 65536, 48, AngleCount);
    // With 1024 units to a turn, 128 is 45 degrees and 16 is under 6.
    const int32_t tolerance = e.distance < 400 ? 128 : 16;
    return (state & SeesPlayer) && e.distance <= 3000 && std::abs(e.heading) < tolerance &&
           std::abs(e.pitch) < tolerance;
}

// A wall counts as an opening if it has rooms on both sides. Standing to shoot needs such an
// opening, with a clear line if checkLine is set, or a thing in the way with the player nearer
// than 400.
void Walker::Stopped(const Wall* hit, bool checkLine) {
    const bool opening = hit && hit->GetRoom(Wall::FrontSide) && hit->GetRoom(Wall::BackSide);
    if (!opening || (checkLine && LineBlocked(this, CurrentPlayer))) {
        if (LastDistance < 400 && !hit) {
            aiState = StandAndShoot;
            timer = 30;
        } else {
            aiState = Evade;
            timer = 10;
            if (GameRand() % 8 == 0) heading = GameRand() % 1024;
        }
    } else {
        aiState = StandAndShoot;
        timer = 30;
    }
}

int Walker::Think(int32_t firstSight) {
    switch (aiState) {
        case Hunt:
            if (WalkerAim()) FireAt(level, lastShot, firstSight);
            // Only a walker roughly facing the player walks on.
            if (LastHeadingError <= 128 && Move(4) != 0) Stopped(LastMove.hitWall, true);
            break;
        case Evade:
            // A timer of 10 lasts 11 thinks, as it must fall below zero. The walker still moves in
            // the last one, and Stopped may then replace Hunt again.
            if (--timer < 0) aiState = Hunt;
            if (Move(3) != 0) Stopped(LastMove.hitWall, false);
            break;
        case StandAndShoot:
            if (Aim(32)) FireAt(0, lastShot, firstSight);
            if (--timer < 0) aiState = Hunt;
            break;
        default: break;
    }
    return 0;
}

void Walker::AfterDeath() {
    if (level < 1 || level > 5) return;
    auto* gun = new Decoration();
    gun->role = Thing::NotShipPickUp;
    // A level 2 walker, for example, leaves a decoration with attr 3 and level 1.
    gun->attr = static_cast<uint8_t>(level + 1);
    gun->level = level == 2 ? 1 : 0;
    gun->sprite = DeathSpriteOf(static_cast<DeathSprite>(Wreckage + level));
    Drop(gun, true);
}
