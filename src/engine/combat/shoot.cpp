/*
 * Turns a shot request into either an instant hit or a flying projectile. Bullets, shotgun and
 * chaingun trace their pellets and deal damage within the call, while the other weapons build a
 * projectile, place it and hand it to the shared list. Update then steps that list and deletes
 * whatever reports its end. Fire serves the player and launches along the camera's aim; FireFrom
 * serves the actors, which aim along their own heading with a spread that grows with the player's
 * speed. InstallCombat connects these functions to the hooks the player code calls through.
 */
#include "engine/combat/shoot.h"

#include <cmath>
#include <cstdlib>

#include "engine/audio/soundfx.h"
#include "engine/blockmap/move.h"
#include "engine/combat/explosions.h"
#include "engine/combat/missilelock.h"
#include "engine/combat/shottrace.h"
#include "engine/combat/weapons.h"
#include "engine/game/clock.h"
#include "engine/game/random.h"
#include "engine/map/current.h"
#include "engine/objects/aianim.h"
#include "engine/objects/player.h"
#include "engine/objects/playerlinks.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "engine/render/camera.h"
#include "foundation/fixed.h"

Shoot::Sprites Shoot::sprites;

namespace {

// Owns what Add puts in: projectiles are deleted by Update when they end, or by Clear.
IVector<MovableDecor> projectiles(20, 5);

constexpr int32_t PelletDamage = 5;
constexpr int32_t LaserDamage = 15;
constexpr int32_t ShipLaserDamage = 50;
constexpr int32_t HandLaserReflections = 3;

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A quarter of the thing's sprite height, 16.16.
int64_t QuarterHeight(const Decoration& d) { return d.sprite ? int64_t(d.sprite->MaxHeight()) * 16384 : 0; }

void Hurt(GameObj* target, int32_t damage) {
    if (target) GameObj::SendMessage(target, Hit, damage, 0);
}

}  // namespace


IVector<MovableDecor>& Shoot::List() { return projectiles; }

void Shoot::Add(MovableDecor* projectile) {
    if (projectile) projectiles.Add(projectile);
}

void Shoot::LoadSprites() {
    sprites.laser = GameSprite("system\\weapons\\laser.spt");
    sprites.fireball = GameSprite("system\\weapons\\fball.spt");
    sprites.shipRocket = GameSprite("system\\weapons\\robot.anm");
    sprites.missile = GameSprite("system\\weapons\\rocket.anm");
    sprites.mine = GameSprite("system\\weapons\\mine.spt");
    sprites.grenade = GameSprite("system\\weapons\\granade.spt");
    sprites.shipLaser = GameSprite("system\\weapons\\shiplas.spt");
    sprites.bomb = GameSprite("system\\weapons\\bomb.spt");
    sprites.charge = GameSprite("system\\weapons\\deto.and");
}

void Shoot::Update() {
    // The count is read anew each round because a projectile's Update may add to the list, as a
    // reflected laser does; such a bolt can already be stepped in the same pass.
    for (uint32_t i = 0; i < projectiles.Count();) {
        MovableDecor* p = projectiles[i];
        if (p->Update(0) == 0) {
            ++i;
            continue;
        }
        p->UnlinkFromRoom();
        // No increment here, since the next projectile has moved into slot i.
        projectiles.DetachAt(i, myShouldDelete::Delete);
    }
}

void Shoot::Clear() {
    // Rooms must let go of the projectiles before the flush deletes them.
    for (MovableDecor* p : projectiles) p->UnlinkFromRoom();
    projectiles.Flush(myShouldDelete::Delete);
}

// ------------------------------------------------------------ instant hits

namespace {

// One traced pellet along the final aim: what it hits is hurt, a puff marks
// the spot.
int PelletAlong(MovableDecor* shooter, int32_t heading, int32_t pitch) {
    // A shot that meets nothing leaves no puff and returns 0.
    if (!TraceShot(shooter, heading & AngleMask, pitch & AngleMask)) return 0;
    // A copy, because Hurt sends a message before the position and the wall are used.
    const TraceOutcome hit = LastTrace;
    Hurt(hit.hitThing, PelletDamage);
    Explosions::SpawnAt(ExplosionKind::Gun, hit.x, hit.z, hit.y, hit.subMap);
    // Only the player's pellets damage walls; those of actors just leave the puff.
    if (shooter == CurrentPlayer) Hurt(hit.hitWall, PelletDamage);
    return 1;
}

}  // namespace

int Shoot::FirePellet(MovableDecor* shooter, int32_t heading, int32_t pitch, int32_t spread) {
    if (!shooter) return 0;
    const int32_t h = heading + RandomOffset(spread);
    int32_t p = pitch + RandomOffset(spread);
    // The player's pitch has the opposite sign to a shot's, so 20 is traced as -20. Callers
    // therefore pass the player's pitch unchanged.
    if (shooter == CurrentPlayer) p = -p;
    return PelletAlong(shooter, h, p);
}

void Shoot::FireBullet(MovableDecor* shooter, int32_t spread) {
    if (!shooter) return;
    const int32_t h = shooter->heading + RandomOffset(spread);
    const int32_t p = (shooter == CurrentPlayer ? -shooter->pitch : shooter->pitch) + RandomOffset(spread);
    // Goes straight to PelletAlong because the pitch is already negated above; FirePellet would
    // turn it back.
    PelletAlong(shooter, h, p);
}

void Shoot::FireShotgun(MovableDecor* shooter, int32_t spread) {
    if (!shooter) return;
    int32_t h = shooter->heading, p = shooter->pitch;
    // This offset shifts the whole pattern, on top of the scatter of the single pellets. The
    // player fires with spread 0, so his pattern stays centred on his aim.
    if (spread != 0) {
        h += RandomOffset(spread);
        p += RandomOffset(spread);
    }
    // Twelve pellets of 5 deal at most 60 when all of them hit one target.
    for (int i = 0; i < 12; ++i) FirePellet(shooter, h, p, 17);
}

void Shoot::FireChaingun(MovableDecor* shooter) {
    if (!shooter) return;
    // The turn of this tick spreads the three pellets along it.
    const int32_t a = std::abs(LastTurn) >= 4 ? LastTurn / 3 : 0;
    // Small changes are ignored, larger ones are split in three: a change of 12 gives steps of 4,
    // so the pellets leave at p, p - 4 and p - 8, while a change of 3 gives no fan.
    const int32_t b = std::abs(LastPitchChange) >= 4 ? LastPitchChange / 3 : 0;
    const int32_t h = shooter->heading, p = shooter->pitch;
    for (int k = 0; k < 3; ++k) FirePellet(shooter, h - k * a, p - k * b, 3);
}

// ------------------------------------------------------------ firing

namespace {

// A projectile of the player's: at the player's eye (lower by drop units),
// along the camera's aim, in the player's sub-map.
void LaunchFromPlayer(Player& player, Projectile* p, int32_t drop = 0, int32_t sideX = 0, int32_t sideZ = 0) {
    p->role |= Thing::PlayerSide;
    // With a sprite 64 high, a quarter is 16 units, so a drop of 35 starts the shot 19 units below
    // the player's y. The sum is 64-bit and is clamped when placed.
    const int64_t py = int64_t(player.y) + QuarterHeight(player) - int64_t(drop) * 65536;
    p->Place(Clamp32(int64_t(player.x) + sideX), Clamp32(int64_t(player.z) + sideZ), Clamp32(py), player.subMap);
    p->heading = TheCamera.viewAngle & AngleMask;
    // Negated for the same reason as in FirePellet: the camera's pitch runs opposite to a
    // projectile's.
    p->pitch = (-TheCamera.pitch) & AngleMask;
    Shoot::Add(p);
}

// A projectile of an actor's: at its eye along its own aim, turned by a
// random offset of the spread.
void LaunchFromActor(MovableDecor& shooter, Projectile* p, int32_t spread) {
    // Unlike a player's shot, this one gets no PlayerSide role, and the actor's pitch is used
    // without a sign change.
    p->Place(shooter.x, shooter.z, Clamp32(int64_t(shooter.y) + QuarterHeight(shooter)), shooter.subMap);
    p->heading = (shooter.heading + RandomOffset(spread)) & AngleMask;
    p->pitch = (shooter.pitch + RandomOffset(spread)) & AngleMask;
    Shoot::Add(p);
}

}  // namespace

void Shoot::Fire(int32_t kind) {
    if (kind < 0) return;
    // Tested before anything else happens, so a missile without a lock makes no sound and sends no
    // message.
    if (kind == ShotKind::ShipMissile && !MissileLock.lock) return;
    Player* player = CurrentPlayer;
    if (!player) return;
    // Tells the player's room about the noise before the shot itself, so the message goes out even
    // if the shot hits nothing.
    if (player->room) GameObj::SendMessage(player->room, Sound, 0, 0);
    switch (kind) {
        case ShotKind::Pistol:
            PlaySoundEffect(SndPistol);
            FireBullet(player, 3);
            break;
        case ShotKind::MachineGun:
            PlaySoundEffect(SndMachinegun);
            FireBullet(player, 3);
            break;
        case ShotKind::RocketLauncher:
            PlaySoundEffect(SndRocketLauncher);
            LaunchFromPlayer(*player, new Rocket(sprites.fireball));
            break;
        case ShotKind::Grenade:
            PlaySoundEffect(SndThrowObject);
            LaunchFromPlayer(*player, new Granade(sprites.grenade));
            break;
        case ShotKind::Mine:
            PlaySoundEffect(SndThrowObject);
            LaunchFromPlayer(*player, new PutMine(sprites.mine));
            break;
        case ShotKind::Shotgun:
            PlaySoundEffect(SndShotgun);
            FireShotgun(player, 0);
            break;
        case ShotKind::Chaingun:
            PlaySoundEffect(SndChaingun);
            FireChaingun(player);
            break;
        case ShotKind::HandLaser:
            PlaySoundEffect(SndLasergun);
            // The hand laser is the one weapon here that starts with reflections; ship lasers deal
            // more damage but end at the first wall.
            LaunchFromPlayer(*player, new Laser(sprites.laser, LaserDamage, HandLaserReflections));
            break;
        case ShotKind::Detonator:
            PlaySoundEffect(SndThrowObject);
            LaunchFromPlayer(*player, new Detonator(sprites.charge));
            break;
        case ShotKind::ShipLaser:
            PlaySoundEffect(SndShipLaser);
            LaunchFromPlayer(*player, new Laser(sprites.shipLaser, ShipLaserDamage, 0));
            break;
        case ShotKind::ShipTwinLaser: {
            PlaySoundEffect(SndShipLaser);
            // A quarter turn from the view direction gives the sideways axis.
            const int32_t side = (TheCamera.viewAngle + 256) & AngleMask;
            // The tables are 16.16, so 8 times an entry is an offset of up to 8.0 units. At view
            // angle 0 this gives ox 0 and oz 8.0, and the two bolts start 16 units apart.
            const int32_t ox = 8 * CosTable[side], oz = 8 * SinTable[side];
            LaunchFromPlayer(*player, new Laser(sprites.shipLaser, ShipLaserDamage, 0), 0, ox, oz);
            LaunchFromPlayer(*player, new Laser(sprites.shipLaser, ShipLaserDamage, 0), 0, -ox, -oz);
            break;
        }
        case ShotKind::ShipRocket:
            PlaySoundEffect(SndShipRocket);
            LaunchFromPlayer(*player, new Rocket(sprites.shipRocket, true));
            break;
        case ShotKind::ShipMissile:
            PlaySoundEffect(SndShipMissile);
            // The missile keeps this pointer and steers by it on every update, until the target
            // has no room any more.
            LaunchFromPlayer(*player, new Missile(sprites.missile, MissileLock.lock), 35);
            break;
        case ShotKind::ShipBomb:
            PlaySoundEffect(SndThrowObject);
            LaunchFromPlayer(*player, new Bomb(sprites.bomb), 35);
            break;
        default:
            break;
    }
}

void Shoot::FireFrom(int32_t kind, MovableDecor* shooter) {
    if (!shooter) return;
    // The faster the player moves, either way, the wider the actors miss.
    const int32_t speed = CurrentPlayer ? CurrentPlayer->speed : 0;
    // Speed 30 or -30 gives 30 / 3 + 3 = 13; a standing player gives 3, the same spread as his own
    // pistol. Widening to 64 bits keeps the absolute value defined even for the smallest int32_t.
    const int32_t s = static_cast<int32_t>(std::llabs(int64_t(speed)) / 3 + 3);
    switch (kind) {
        case ShotKind::Pistol:
            PlaySoundEffect(SndPistol);
            FireBullet(shooter, s);
            break;
        case ShotKind::MachineGun:
            PlaySoundEffect(SndMachinegun);
            FireBullet(shooter, s);
            break;
        case ShotKind::Shotgun:
            PlaySoundEffect(SndShotgun);
            FireShotgun(shooter, s);
            break;
        case ShotKind::Chaingun:
            PlaySoundEffect(SndChaingun);
            // The chaingun takes no spread argument, so s has no effect on it.
            FireChaingun(shooter);
            break;
        case ShotKind::HandLaser:
            PlaySoundEffect(SndLasergun);
            // Zero reflections matter here: a reflected bolt is marked as the player's shot, which
            // would be wrong for an actor's.
            LaunchFromActor(*shooter, new Laser(sprites.laser, LaserDamage, 0), s);
            break;
        case ShotKind::RocketLauncher:
            PlaySoundEffect(SndRocketLauncher);
            LaunchFromActor(*shooter, new Rocket(sprites.fireball), s);
            break;
        case ShotKind::Grenade: {
            PlaySoundEffect(SndThrowObject);
            auto* g = new Granade(sprites.grenade);
            LaunchFromActor(*shooter, g, 0);
            // Must follow the launch, which sets the pitch from the shooter. The fixed 20 gives a
            // slight upward throw however the actor is pitched; g stays valid because the list now
            // holds it.
            g->pitch = 20;
            break;
        }
        case ShotKind::ShipLaser:
            PlaySoundEffect(SndShipLaser);
            LaunchFromActor(*shooter, new Laser(sprites.shipLaser, ShipLaserDamage, 0), s);
            break;
        case ShotKind::ShipRocket:
            PlaySoundEffect(SndShipRocket);
            LaunchFromActor(*shooter, new Rocket(sprites.shipRocket, true), s);
            break;
        case ShotKind::ShipMissile:
            PlaySoundEffect(SndShipMissile);
            PlaySoundEffect(SndMissileLock);
            // Actors need no lock: their missile homes on the current player. If there is none,
            // the target is null and it flies straight.
            LaunchFromActor(*shooter, new Missile(sprites.missile, CurrentPlayer), 0);
            break;
        // Mines, detonators, the twin laser and bombs have no case here, so an actor asked for one
        // fires nothing.
        default:
            break;
    }
}

// ------------------------------------------------------------ start-up

void InstallCombat() {
    // Run this before the player can fire or set off a charge, as these pointers are the route
    // from the player code to the functions here.
    HandWeaponState = &HandWeaponHnd;
    ThrowWeaponState = &ThrowWeaponHnd;
    ThePlayerShots.Fire = &Shoot::Fire;
    ThePlayerShots.ExplodeCharge = &Detonator::Explode;
    // The wrapper is needed because the hook passes the thing first, while Spawn takes the kind
    // first.
    ThingExplosion = [](MovableDecor& thing, int kind) { Explosions::Spawn(kind, thing); };
    SeedGameRandomOnce();
    InstallActors();
}
