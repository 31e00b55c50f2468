/*
 * Runs the life of an actor from game start to death. StartGame saves the state bits, activates
 * the actor and leaves it hunting; a thinking kind then aims through TurnToward, which turns it
 * and records LastDistance for FireAt to read. Hits arrive through HandleMessage and reach
 * Destroyed, which runs Die and AfterDeath on the one hit that takes the points below 1. The
 * sprites dropped at death come from a shared table filled by LoadSprites.
 */
#include "engine/objects/aianim.h"

#include <algorithm>
#include <cstdlib>

#include "engine/blockmap/move.h"
#include "engine/combat/ai.h"
#include "engine/combat/explosions.h"
#include "engine/combat/missilelock.h"
#include "engine/combat/shoot.h"
#include "engine/combat/shottrace.h"
#include "engine/events/hooks.h"
#include "engine/game/controlpanel.h"
#include "engine/game/random.h"
#include "engine/game/session.h"
#include "engine/map/current.h"
#include "engine/objects/player.h"
#include "engine/pictures/sprite.h"
#include "foundation/fixed.h"

WR_STREAMABLE_IMPL(AiAnim, 0);

namespace {

// Indexed by DeathSprite, so the order must follow that enum: entry 0 is Wreckage, entry 4
// DroppedRocketLauncher.
const char* const DeathSpriteNames[AiAnim::DeathSpriteCount] = {
    "trash.spt",           "objects\\machgun.spt", "objects\\shotgun.spt",
    "objects\\lasergun.spt", "objects\\rocketl.spt", "objects\\chaingun.spt",
};
Sprite* deathSprites[AiAnim::DeathSpriteCount] = {};

}  // namespace

void AiAnim::LoadSprites() {
    for (int i = 0; i < DeathSpriteCount; ++i) deathSprites[i] = GameSprite(DeathSpriteNames[i]);
}

void AiAnim::ForgetSprites() {
    for (Sprite*& s : deathSprites) s = nullptr;
}

Sprite* AiAnim::DeathSpriteOf(DeathSprite which) {
    Sprite* s = deathSprites[which];
    // An empty slot is looked up on each call and not stored, so nothing outlives ForgetSprites.
    return s ? s : GameSprite(DeathSpriteNames[which]);
}

int32_t LastDistance = 0;
int32_t LastHeadingError = 0;

namespace {

// The renderer installs the actors' drawing; until then they draw as
// decorations do.
void ActorBuildTableUnset(GameObj* obj, void* context) { Decoration::Behaviour.BuildTable(obj, context); }

// The MovableDecor version byte actors write before the Decoration body.
constexpr uint8_t MovableDecorVersion = 10;

// Integer square root, rounded down, found one binary digit at a time from the largest power of
// four not above n. For n = 10, bit 4 leaves n = 6 and r = 4, then bit 1 leaves n = 1 and r = 3.
// Zero gives 0.
uint64_t Isqrt(uint64_t n) {
    uint64_t r = 0, bit = uint64_t(1) << 62;
    while (bit > n) bit >>= 2;
    while (bit) {
        if (n >= r + bit) {
            n -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return r;
}

int32_t Clamp(int32_t v, int32_t limit) { return std::clamp(v, -limit, limit); }

// (player - thing) in whole units.
int32_t UnitsTo(int32_t from, int32_t to) { return static_cast<int32_t>((int64_t(to) - from) >> 16); }

}  // namespace

GameObjBehaviour AiAnim::Table{&ActorBuildTableUnset, &AiAnim::HandleMessage};

// Both lock pointers are tested separately, since either may name this actor and would dangle once
// it is freed.
AiAnim::~AiAnim() {
    AI::Remove(this);
    if (MissileLock.current == this) MissileLock.current = nullptr;
    if (MissileLock.lock == this) MissileLock.lock = nullptr;
}

void AiAnim::Read(ibstream& is, uint8_t /*version*/) {
    ibstream::Reading r(is, ClassName());
    is.ReadU8();  // the AiAnim part's version
    // Calls Decoration::Read directly, so the MovableDecor version byte must be consumed here;
    // Write puts the two bytes out in the same order.
    const uint8_t movable = is.ReadU8();
    Decoration::Read(is, movable);
}

void AiAnim::Write(obstream& os) {
    os.WriteU8(static_cast<uint8_t>(AiAnim::Class.version));
    os.WriteU8(MovableDecorVersion);
    Decoration::Write(os);
}

GameObj* AiAnim::Clone(uint32_t flags) const { return CloneInto(new AiAnim(), flags); }

int AiAnim::HandleMessage(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2 p2) {
    if (message & Hit) static_cast<AiAnim*>(obj)->Destroyed(p1, p2);
    return 0;
}

void AiAnim::StartGame(int32_t subMapIndex) {
    // Only the first start saves the bits: a second start without EndGame would otherwise save the
    // Awake bit set by play.
    if (!started_) startState_ = state;
    started_ = true;
    MovableDecor::StartGame(subMapIndex);
    Activate();
    aiState = Hunt;
    timer = 0;
    state &= uint8_t(~(Awake | SeesPlayer));
    if (options & ActiveFromStart) state |= Awake;
}

void AiAnim::EndGame() {
    MovableDecor::EndGame();
    if (started_) state = startState_;
    started_ = false;
}

void AiAnim::Activate() {
    hitPoints = 1;
    // Remembered so that Die takes off LiveTargets only an actor that was added to it.
    counted_ = IsTarget();
    if (counted_) ++LiveTargets;
}

void AiAnim::StartThinking() {
    AI::Add(this);
    lastShot = 0;
}

void AiAnim::Destroyed(int32_t damage, MsgParam2) {
    if (hitPoints < 1) return;
    state |= Awake;
    // Subtracted in 64 bits and clamped, so extreme damage cannot wrap round to a living value.
    // With 25 points, damage 30 leaves -5 and the actor dies.
    hitPoints = static_cast<int32_t>(std::clamp<int64_t>(int64_t(hitPoints) - damage, INT32_MIN, INT32_MAX));
    if (hitPoints < 1) {
        Die();
        AfterDeath();
    }
}

void AiAnim::Die() {
    // The hooks run while the actor is still in its room and cell. The :: is needed because the
    // member function Destroyed hides the hook event's name.
    NotifyHooks(this, ::Destroyed);
    auto* wreck = new Decoration();
    wreck->sprite = DeathSpriteOf(Wreckage);
    // Must come before UnlinkFromRoom, because Drop places the wreck in the actor's room.
    Drop(wreck, false);
    Explosions::Spawn(ExplosionKind::Charge, *this);
    UnlinkFromRoom();
    UnlinkFromBlockMap();
    CurrentPanel->ShowRadarBlip(radarX, radarZ, 0);
    if (counted_ && LiveTargets > 0) --LiveTargets;
    counted_ = false;
}

void AiAnim::Drop(Decoration* d, bool cell) {
    d->x = x;
    d->z = z;
    d->subMap = subMap;
    d->LinkToRoom(room);
    d->y = -5000 * 65536;
    d->FitHeight();
    if (cell) d->LinkToBlockMap();
    DecorList::Add(d);
}

AiAnim::AimErrors AiAnim::TurnToward(int32_t raise, int32_t maxTurn, int32_t maxPitch) {
    const Player* p = CurrentPlayer;
    const int32_t dx = UnitsTo(x, p->x), dz = UnitsTo(z, p->z);
    AimErrors e;
    e.distance = static_cast<int32_t>(Isqrt(uint64_t(int64_t(dx) * dx + int64_t(dz) * dz)));
    const int32_t h = Atan2(dx, dz) & AngleMask;
    // From a quarter of the actor's height above its centre.
    const int64_t eye = int64_t(y) + int64_t(sprite ? sprite->MaxHeight() : 0) * 0x4000;
    const int32_t v = Atan2(e.distance, static_cast<int32_t>((int64_t(p->y) + raise - eye) >> 16)) & AngleMask;
    e.heading = AngleDiff(h, heading & AngleMask, AngleCount);
    // The error is returned as it was before the turn: with an error of 100 and maxTurn 32 the
    // heading changes by 32 and e.heading stays 100. The mask wraps the angle into one full
    // circle.
    heading = (heading + Clamp(e.heading, maxTurn)) & AngleMask;
    e.pitch = AngleDiff(v, pitch & AngleMask, AngleCount);
    pitch = (pitch + Clamp(e.pitch, maxPitch)) & AngleMask;
    LastDistance = e.distance;
    LastHeadingError = std::abs(e.heading);
    return e;
}

// Turns the actor even when the result is false. At 500 units with maxTurn 32, a heading error of
// 40 fails this tick but leaves 8, which passes the next if the player stays put.
bool AiAnim::Aim(int32_t maxTurn) {
    if (!CurrentPlayer) return false;
    const AimErrors e = TurnToward(0, maxTurn, maxTurn);
    const int32_t tolerance = e.distance < 300 ? 40 : 16;
    return (state & SeesPlayer) && e.distance <= 4000 && std::abs(e.heading) < tolerance &&
           std::abs(e.pitch) < tolerance;
}

void AiAnim::FireAt(int32_t w, int32_t& last, int32_t firstSight) {
    int32_t r = GameRand() % 100;
    // Quartering widens the chance of the test for choice 12 below: a draw of 23 becomes 5 and
    // passes, 24 becomes 6 and does not.
    if (firstSight) r /= 4;
    struct Choice {
        int32_t interval, kind;
    };
    Choice c{0, -1};
    switch (w) {
        case 0: c = {600, ShotKind::Pistol}; break;
        case 1: c = {150, ShotKind::MachineGun}; break;
        case 2: c = {1500, ShotKind::Shotgun}; break;
        case 3: c = {200, ShotKind::HandLaser}; break;
        case 4: c = {1000, ShotKind::RocketLauncher}; break;
        case 5: c = {200, ShotKind::Chaingun}; break;
        case 10:
        case 11: c = {200, ShotKind::ShipLaser}; break;
        case 12: c = {1000, ShotKind::ShipRocket}; break;
        case 13: c = {1000, ShotKind::ShipMissile}; break;
        default: return;
    }
    if (int64_t(AiTime) - last < c.interval) return;
    if (w == 4) {
        // Close by a rocket would hit the shooter: the chaingun instead; a
        // rocket is not wasted on a wall.
        if (LastDistance < 400)
            c.kind = ShotKind::Chaingun;
        else if (LineBlocked(this, CurrentPlayer))
            return;
    }
    if (w == 12 && r > 5) return;
    // Set only once the shot is certain. A rocket held back by a wall or the draw leaves the clock
    // alone, so the next call may try again without waiting another interval.
    last = AiTime;
    Shoot::FireFrom(c.kind, this);
}

int AiAnim::MoveStep(int32_t speedClass) { return BMapMove(this, speedClass); }

int AiAnim::Move(int32_t speedClass) {
    // Erases the blip at its old place before radarX and radarZ change. Without a current player
    // it stays erased.
    CurrentPanel->ShowRadarBlip(radarX, radarZ, 0);
    const int r = speedClass != 0 ? MoveStep(speedClass) : 0;
    if (const Player* p = CurrentPlayer) {
        const int64_t dx = (int64_t(x) - p->x) >> 16, dz = (int64_t(z) - p->z) >> 16;
        const int h = p->heading & AngleMask;
        // Rotates the offset from the player by the player's heading, so the blip turns with the
        // player's view. The offsets are 64-bit whole units, and the shift removes the tables' 16
        // fraction bits.
        radarX = static_cast<int32_t>((SinTable[h] * dx - CosTable[h] * dz) >> 16);
        radarZ = static_cast<int32_t>((CosTable[h] * dx + SinTable[h] * dz) >> 16);
        CurrentPanel->ShowRadarBlip(radarX, radarZ, 1);
    }
    return r;
}
