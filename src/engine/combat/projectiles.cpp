// The projectiles: how each kind flies, falls, steers and ends.
#include "engine/combat/shoot.h"

#include <cmath>
#include <algorithm>

#include "engine/audio/soundfx.h"
#include "engine/blockmap/move.h"
#include "engine/combat/explosions.h"
#include "engine/combat/missilelock.h"
#include "engine/combat/shottrace.h"
#include "engine/combat/weapons.h"
#include "engine/game/clock.h"
#include "engine/game/random.h"
#include "engine/map/current.h"
#include "engine/objects/player.h"
#include "engine/objects/playerlinks.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "engine/render/camera.h"
#include "foundation/fixed.h"

// Projectiles move only through these two pointers, so the movement can be swapped and
// ResetProjectileMoves puts the block-map versions back.
ProjectileMoves TheProjectileMoves{&BMapMove, &BMapMoveVertical};
// While this is null, a landing mine disappears without leaving anything behind.
MakeMineFn MakeLandedMine = nullptr;

void ResetProjectileMoves() { TheProjectileMoves = {&BMapMove, &BMapMoveVertical}; }

namespace {

constexpr int32_t LaserDamage = 15;

// Saturates instead of wrapping when a 64-bit result leaves the 32-bit range.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void Hurt(GameObj* target, int32_t damage) {
    if (target) GameObj::SendMessage(target, Hit, damage, 0);
}

}  // namespace


Projectile::Projectile(Sprite* s, int32_t speed, int32_t explosionKind, uint8_t a)
    : MovableDecor(MovableDecor::Behaviour), speed(speed), explosionKind(explosionKind) {
    sprite = s ? s : DefaultSprite;
    scale = 65536;
    light = 32;
    role = Thing::Projectile;
    attr = a;
    level = 0;
}

void Projectile::Impact(int32_t radius, int32_t power, int32_t wallDamage) {
    // Copied out of the shared LastMove before the blast runs, so the wall hurt at the end is the
    // one this move met. It may be null, which Hurt ignores.
    Wall* wall = LastMove.hitWall;
    DoBlastDamage(this, radius, power, 2);
    Explosions::Spawn(explosionKind, *this);
    Hurt(wall, wallDamage);
}

void Projectile::RocketImpact() {
    // For rockets and grenades options is the strength flag: blast power 400 and wall damage 20
    // when set, 55 and 10 otherwise.
    const bool strong = options != 0;
    Impact(256, strong ? 400 : 55, strong ? 20 : 10);
}

void Projectile::Fall(int32_t factor) {
    // Scaled by frame time: 64 ms at factor 32 lowers the pitch by 64 * 32 / 128 = 16.
    const int32_t change = static_cast<int32_t>((int64_t(FrameTime) * factor) / 128);
    pitch = (pitch - change) & AngleMask;
    // 768 is straight down. A pitch of 760 would tip the projectile over backwards, so it is held
    // at 768.
    if (pitch > 512 && pitch < 768) pitch = 768;
}

// Works in two phases. While speed is set it flies, and the first hit only zeroes speed; later
// updates drop it by 10.0 each until the vertical move reports contact. It returns true only then.
bool Projectile::FlyOrLand() {
    if (speed != 0) {
        const int r = TheProjectileMoves.Move(this, speed);
        Fall(32);
        if (r != 0) speed = 0;
        return false;
    }
    return TheProjectileMoves.MoveVertical(this, -10 * 65536) != 0;
}

Laser::Laser(Sprite* s, int32_t damage, int32_t reflections) : Projectile(s, 7, 0, 1) {
    // A laser keeps its damage in options and its remaining reflections in level. Both are bytes,
    // hence the clamps.
    options = static_cast<uint8_t>(std::clamp(damage, 0, 255));
    level = static_cast<uint8_t>(std::clamp(reflections, 0, 255));
}

int Laser::Update(int32_t) {
    const int r = TheProjectileMoves.Move(this, speed);
    if (r == 0) return 0;
    // Hurt sends messages and a new bolt may be made below, so the outcome is copied from the
    // shared record first.
    const MoveOutcome outcome = LastMove;
    // Result 2 means a thing was hit: the bolt ends there, with neither reflection nor puff.
    if (r == 2) {
        Hurt(outcome.hitThing, options);
        return 1;
    }
    Hurt(outcome.hitWall, options);
    if (level > 0) {
        // A reflection is a new bolt with one bounce fewer, so level 3 can strike four walls in a
        // row. It deals LaserDamage whatever the old bolt dealt, and counts as the player's shot.
        auto* bolt = new Laser(Shoot::sprites.laser, LaserDamage, level - 1);
        bolt->role |= Thing::PlayerSide | Thing::PlayersShot;
        bolt->Place(x, z, y, subMap);
        bolt->heading = outcome.mirrorHeading & AngleMask;
        bolt->pitch = pitch;
        Shoot::Add(bolt);
    }
    Explosions::Spawn(ExplosionKind::Gun, *this);
    return 1;
}

Rocket::Rocket(Sprite* s, bool strong) : Rocket(s, strong, 1) {}

Rocket::Rocket(Sprite* s, bool strong, uint8_t a) : Projectile(s, 7, 1, a) { options = strong ? 1 : 0; }

int Rocket::Update(int32_t) {
    const int r = TheProjectileMoves.Move(this, speed);
    if (r == 0) {
        Explosions::Spawn(ExplosionKind::Smoke, *this);
        return 0;
    }
    RocketImpact();
    return 1;
}

Missile::Missile(Sprite* s, Thing* t) : Rocket(s, true, 2), target(t) {}

void Missile::Steer() {
    if (!target) return;
    // A target that has left its room is dropped for good, and the missile flies straight on.
    if (!target->room) {
        target = nullptr;
        return;
    }
    const int64_t dx = (int64_t(target->x) - x) >> 16;
    const int64_t dz = (int64_t(target->z) - z) >> 16;
    const int64_t dy = (int64_t(target->y) - y) >> 16;
    const auto d = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dz * dz)));
    // Compares in 128ths of a turn and corrects by at most one of them per update: heading 100 is
    // step 12, and a positive difference makes it 108.
    const int turn = AngleDiff(Direction128(Clamp32(dx), Clamp32(dz)), (heading / 8) & 127, 128);
    if (turn > 0) heading = (heading + 8) & AngleMask;
    if (turn < 0) heading = (heading - 8) & AngleMask;
    // Halving the distance exaggerates the climb: a target 100 away and 50 up is steered for at 45
    // degrees. When the pitch step already matches, the pitch still shifts by 1, up if the target
    // is not above and down if it is.
    const int climb = AngleDiff(Direction128(Clamp32(d / 2), Clamp32(dy)), (pitch / 8) & 127, 128);
    if (climb > 0)
        pitch = (pitch + 8) & AngleMask;
    else if (climb < 0)
        pitch = (pitch - 8) & AngleMask;
    else
        pitch = (pitch + (dy < 1 ? 1 : -1)) & AngleMask;
}

int Missile::Update(int32_t) {
    if (target) Steer();
    // Passes the position of the previous update with 0 before moving; the new position follows
    // with 1 only if the missile is still flying.
    if (ThePlayerPanel.ShowRadarBlip) ThePlayerPanel.ShowRadarBlip(blipX, blipZ, 0);
    const int r = speed ? TheProjectileMoves.Move(this, speed) : 0;
    if (r == 0) {
        if (CurrentPlayer) {
            const int32_t h = CurrentPlayer->heading & AngleMask;
            const int64_t dx = (int64_t(x) - CurrentPlayer->x) >> 16;
            const int64_t dz = (int64_t(z) - CurrentPlayer->z) >> 16;
            // Turns the offset into the player's view: at heading 0, a missile 10 units along x
            // gives blipX 0 and blipZ 10. The shift removes the tables' 16.16 scale.
            blipX = Clamp32((SinTable[h] * dx - CosTable[h] * dz) >> 16);
            blipZ = Clamp32((CosTable[h] * dx + SinTable[h] * dz) >> 16);
            if (ThePlayerPanel.ShowRadarBlip) ThePlayerPanel.ShowRadarBlip(blipX, blipZ, 1);
        }
        Explosions::Spawn(ExplosionKind::Smoke, *this);
        return 0;
    }
    RocketImpact();
    return 1;
}

Granade::Granade(Sprite* s, bool strong) : Projectile(s, 6, 1, 4) { options = strong ? 1 : 0; }

int Granade::Update(int32_t) {
    const int r = TheProjectileMoves.Move(this, speed);
    Fall(8);
    if (r == 0) return 0;
    RocketImpact();
    return 1;
}

Bomb::Bomb(Sprite* s) : Projectile(s, 6, 1, 4) { options = 1; }

int Bomb::Update(int32_t) {
    const int r = TheProjectileMoves.Move(this, speed);
    // Factor 16 bends the path twice as fast as a grenade's 8, while mines and detonators use 32.
    Fall(16);
    if (r == 0) return 0;
    Impact(512, 800, 30);
    return 1;
}

PutMine::PutMine(Sprite* s) : Projectile(s, 6, 1, 4) {}

int PutMine::Update(int32_t) {
    if (!FlyOrLand()) return 0;
    // The mine is a separate object owned by the debris list; returning 1 makes Shoot::Update
    // delete this projectile.
    if (Decoration* mine = MakeLandedMine ? MakeLandedMine(x, z, y, subMap, sprite) : nullptr) {
        mine->LinkToRoom(room);
        mine->LinkToBlockMap();
        mine->role = Thing::Actor;
        DecorList::Add(mine);
    }
    return 1;
}

Detonator::Detonator(Sprite* s) : Projectile(s, 6, 1, 4) {}

int Detonator::Update(int32_t) {
    if (!FlyOrLand()) return 0;
    auto* charge = new Decoration();
    charge->x = x;
    charge->z = z;
    charge->y = y;
    charge->subMap = subMap;
    charge->sprite = sprite;
    // The projectile's room is still set here, as Shoot::Update unlinks it only after this call
    // returns 1.
    charge->LinkToRoom(room);
    charge->LinkToBlockMap();
    charge->role = Thing::NotShipPickUp;
    charge->attr = 32;
    charge->level = 0;
    DecorList::Add(charge);
    // A later charge takes over as the armed one; the earlier charge stays in the debris list.
    ArmedDetonator = charge;
    return 1;
}

// Only makes the explosion and the blast; the charge stays linked and listed.
void Detonator::Explode(Decoration& charge) {
    Explosions::Spawn(ExplosionKind::Charge, charge);
    DoBlastDamage(&charge, 256, 125, 2);
}

