// Firing and projectiles.
//
// A shot of one of 16 kinds is made by the player (Shoot::Fire, once its
// weapon state allowed it) or by an actor (Shoot::FireFrom). Bullets,
// pellets and the chaingun hit at once along a traced ray; the other kinds
// make a projectile, which Shoot keeps and moves every frame until it hits
// something, explodes, deals blast damage or comes to rest as a mine or a
// detonator charge on the floor.
//
// Projectiles stand in their room's thing list (so they are drawn) but never
// in the block map. The list owns them.
#pragma once

#include <cstdint>

#include "engine/objects/decoration.h"
#include "foundation/vector.h"

class Sprite;

// Shot kinds.
namespace ShotKind {
inline constexpr int32_t Pistol = 0, MachineGun = 1, RocketLauncher = 2, Grenade = 3, Mine = 4, Shotgun = 5,
                         Chaingun = 6, HandLaser = 7, Detonator = 8, ShipLaser = 10, ShipTwinLaser = 12,
                         ShipRocket = 13, ShipMissile = 14, ShipBomb = 15;
}

// How projectiles move: the collision code's moves, replaceable for tests.
// The outcome of a move (hit wall, hit thing, mirror heading) is read from
// LastMove (engine/blockmap/move.h).
struct ProjectileMoves {
    int (*Move)(MovableDecor* mover, int32_t speed);
    int (*MoveVertical)(MovableDecor* mover, int32_t dy);
};
extern ProjectileMoves TheProjectileMoves;
// Puts the collision code's moves back.
void ResetProjectileMoves();

// A landed mine becomes a Mine actor: made by the actors' code at the given
// position (16.16) and sub-map with the sprite, activated, in no room and no
// cell yet. None installed (or none made): the mine just disappears.
using MakeMineFn = Decoration* (*)(int32_t x, int32_t z, int32_t y, uint8_t subMap, Sprite* sprite);
extern MakeMineFn MakeLandedMine;

// The projectiles' common part: speed (the speed argument of the move) and
// the kind of explosion they end in. Each class's Update returns non-zero
// when the projectile is done and may go.
class Projectile : public MovableDecor {
public:
    Projectile(Sprite* sprite, int32_t speed, int32_t explosionKind, uint8_t attr);

    int32_t speed;
    int32_t explosionKind;

protected:
    // Blast around the projectile, its explosion, and the hit wall's damage.
    void Impact(int32_t radius, int32_t power, int32_t wallDamage);
    // The rocket's impact with its strong or normal values.
    void RocketImpact();
    // pitch := (pitch - frameTime x factor / 128) mod 1024; a pitch between
    // 512 and 768 becomes 768 (straight down).
    void Fall(int32_t factor);
    // The flying and landing of mines and charges: true once it landed.
    bool FlyOrLand();
};

// A laser bolt: options holds its damage, level counts its reflections.
class Laser : public Projectile {
public:
    Laser(Sprite* sprite, int32_t damage, int32_t reflections);
    int Update(int32_t argument) override;
};

// options non-zero: a strong shot.
class Rocket : public Projectile {
public:
    explicit Rocket(Sprite* sprite, bool strong = false);
    int Update(int32_t argument) override;

protected:
    Rocket(Sprite* sprite, bool strong, uint8_t attr);
};

// A rocket that steers toward its target, showing itself on the radar.
class Missile : public Rocket {
public:
    Missile(Sprite* sprite, Thing* target);
    int Update(int32_t argument) override;
    // Turns heading and pitch by up to 8 toward the target; a target that
    // left its room is let go.
    void Steer();

    int32_t blipX = 0, blipZ = 0;
    Thing* target = nullptr;
};

class Granade : public Projectile {
public:
    explicit Granade(Sprite* sprite, bool strong = false);
    int Update(int32_t argument) override;
};

class Bomb : public Projectile {
public:
    explicit Bomb(Sprite* sprite);
    int Update(int32_t argument) override;
};

// Flies, falls, and on the floor becomes a Mine actor.
class PutMine : public Projectile {
public:
    explicit PutMine(Sprite* sprite);
    int Update(int32_t argument) override;
};

// Flies, falls, and on the floor becomes the player's armed charge.
class Detonator : public Projectile {
public:
    explicit Detonator(Sprite* sprite);
    int Update(int32_t argument) override;
    // The charge goes off: an explosion of kind 3 and a blast of radius 256,
    // power 125.
    static void Explode(Decoration& charge);
};

// The flying projectiles and the projectile sprites.
class Shoot {
public:
    struct Sprites {
        Sprite* laser = nullptr;
        Sprite* fireball = nullptr;
        Sprite* shipRocket = nullptr;
        Sprite* missile = nullptr;
        Sprite* mine = nullptr;
        Sprite* grenade = nullptr;
        Sprite* shipLaser = nullptr;
        Sprite* bomb = nullptr;
        Sprite* charge = nullptr;
    };

    // The nine sprites from the current picture list; a name that brings no
    // sprite gives the default sprite.
    static void LoadSprites();
    // The player's shot of a kind (negative: none).
    static void Fire(int32_t kind);
    // An actor's shot of a kind.
    static void FireFrom(int32_t kind, MovableDecor* shooter);
    // Moves every projectile once; those that are done leave their room and
    // are deleted.
    static void Update();
    // Every projectile leaves its room and is deleted.
    static void Clear();

    // Instant hits; FirePellet returns 1 when it hit something.
    static int FirePellet(MovableDecor* shooter, int32_t heading, int32_t pitch, int32_t spread);
    static void FireBullet(MovableDecor* shooter, int32_t spread);
    static void FireShotgun(MovableDecor* shooter, int32_t spread);
    static void FireChaingun(MovableDecor* shooter);

    // Appends a projectile to the list, which then owns it.
    static void Add(MovableDecor* projectile);
    static IVector<MovableDecor>& List();
    static Sprites sprites;
};

// Installs the combat side's hooks into the player and the things: the two
// weapon states, the player's shots and the explosion of a destroyed
// movable decoration. Run once at start-up; running it again is harmless.
void InstallCombat();
