// Firing by kind: what the player's and the actors' shots of each kind make,
// the sounds and the noise, where projectiles start and how the actors'
// shots spread.
#include "engine/combat/shoot.h"

#include <string>

#include "combatworld.h"
#include "foundation/fixed.h"

namespace {

using combatworld::CombatWorld;
using combatworld::Target;

// Fires shots and compares a text for each projectile that appears. The player stands in a fake
// room that logs its messages, so the noise of a shot can be counted as Sound messages.
class Firing : public CombatWorld {
protected:
    Firing() {
        player->heading = 100;
        player->pitch = 10;
        // The base class set the camera before these angles were given, so it is updated again.
        player->UpdateCamera();
        player->room = &noise;
    }
    // The member noise is destroyed before the base destructor runs, and that one still clears
    // shots and explosions while the player exists, so the player must let go of the room here.
    ~Firing() override { player->room = nullptr; }

    // What the projectile is, by class and the values that tell it apart.
    std::string Describe(MovableDecor* p) const {
        const Shoot::Sprites& s = Shoot::sprites;
        auto sprite = [&](Sprite* which) { return p->sprite == which ? "" : " (wrong sprite)"; };
        // A missile counts as aimed when its target is the locked actor or the player; otherwise a
        // remark in the text makes the comparison fail, as a wrong sprite does.
        if (auto* m = dynamic_cast<Missile*>(p))
            return std::string("missile") + (m->target == MissileLock.lock || m->target == player.get() ? "" : " (no target)") +
                   sprite(s.missile);
        if (auto* r = dynamic_cast<Rocket*>(p))
            return r->options ? std::string("strong rocket") + sprite(s.shipRocket)
                              : std::string("rocket") + sprite(s.fireball);
        // The text gives options and level: 15/3 is the player's hand laser, 15/0 an actor's.
        // Options 15 goes with the laser sprite, other values with the ship laser's.
        if (auto* l = dynamic_cast<Laser*>(p))
            return "laser " + std::to_string(l->options) + "/" + std::to_string(l->level) +
                   sprite(l->options == 15 ? s.laser : s.shipLaser);
        if (dynamic_cast<Granade*>(p)) return std::string("grenade") + sprite(s.grenade);
        if (dynamic_cast<PutMine*>(p)) return std::string("mine") + sprite(s.mine);
        if (dynamic_cast<Detonator*>(p)) return std::string("charge") + sprite(s.charge);
        if (dynamic_cast<Bomb*>(p)) return std::string("bomb") + sprite(s.bomb);
        return "?";
    }
    std::vector<std::string> Projectiles() const {
        std::vector<std::string> out;
        for (MovableDecor* p : Shoot::List()) out.push_back(Describe(p));
        return out;
    }
    size_t Noises() const {
        size_t n = 0;
        for (const fakes::Received& r : fakes::Log()) n += r.obj == &noise && r.message == Sound;
        return n;
    }
    // Empties what a shot leaves behind, so the next case counts from zero. The missile lock and
    // the random script are not touched; the tests set them for each case.
    void Forget() {
        Shoot::Clear();
        Explosions::Clear();
        sounds.played.clear();
        fakes::Log().clear();
    }

    fakes::FakeRoom noise{"noise"};
};

// Bullet weapons leave no projectile, only a puff for each pellet. Kinds 9, 11 and 16 make noise
// and nothing else, while -1 and a missile without a lock do not even make noise.
TEST_F(Firing, ThePlayersShotsByKind) {
    struct Case {
        const char* name;
        int32_t kind;
        bool locked;
        std::vector<int> sounds;
        bool noise;
        std::vector<std::string> projectiles;
        size_t puffs;
    } cases[] = {
        {"none", -1, false, {}, false, {}, 0},
        {"pistol", 0, false, {SndPistol}, true, {}, 1},
        {"machine gun", 1, false, {SndMachinegun}, true, {}, 1},
        {"rocket launcher", 2, false, {SndRocketLauncher}, true, {"rocket"}, 0},
        {"grenade", 3, false, {SndThrowObject}, true, {"grenade"}, 0},
        {"mine", 4, false, {SndThrowObject}, true, {"mine"}, 0},
        {"shotgun: twelve pellets", 5, false, {SndShotgun}, true, {}, 12},
        {"chaingun: three", 6, false, {SndChaingun}, true, {}, 3},
        {"hand laser", 7, false, {SndLasergun}, true, {"laser 15/3"}, 0},
        {"detonator", 8, false, {SndThrowObject}, true, {"charge"}, 0},
        {"kind 9 makes only noise", 9, false, {}, true, {}, 0},
        {"ship laser", 10, false, {SndShipLaser}, true, {"laser 50/0"}, 0},
        {"kind 11 makes only noise", 11, false, {}, true, {}, 0},
        {"twin ship lasers", 12, false, {SndShipLaser}, true, {"laser 50/0", "laser 50/0"}, 0},
        {"ship rocket", 13, false, {SndShipRocket}, true, {"strong rocket"}, 0},
        {"missile without a lock: nothing at all", 14, false, {}, false, {}, 0},
        {"missile at the lock", 14, true, {SndShipMissile}, true, {"missile"}, 0},
        {"bomb", 15, false, {SndThrowObject}, true, {"bomb"}, 0},
        {"past the kinds", 16, false, {}, true, {}, 0},
    };
    Target* locked = AddTarget(-500, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissileLock.lock = c.locked ? locked : nullptr;
        Shoot::Fire(c.kind);
        EXPECT_EQ(sounds.played, c.sounds);
        EXPECT_EQ(Noises(), c.noise ? 1u : 0u);
        EXPECT_EQ(Projectiles(), c.projectiles);
        EXPECT_EQ(Explosions::List().Count(), c.puffs);
        for (MovableDecor* p : Shoot::List()) {
            const int32_t drop = c.kind == 14 || c.kind == 15 ? 35 : 0;
            // This is 57, or 22 for the missile and the bomb, which start 35 units lower.
            EXPECT_EQ(p->y >> 16, 38 + 19 - drop);  // a quarter of the body's 76 above its y
            EXPECT_EQ(p->heading, 100);
            // The pitch changes sign between player and projectile: -10 & AngleMask is 1014.
            EXPECT_EQ(p->pitch, 1014);
            EXPECT_EQ(p->role, Thing::Projectile | Thing::PlayerSide);
            EXPECT_EQ(p->subMap, 0);
            // The player is in the fake room, so the projectile cannot have taken its room from
            // the player.
            EXPECT_EQ(p->room, right);
            if (c.kind != 12) {
                EXPECT_EQ(p->x, player->x);
                EXPECT_EQ(p->z, player->z);
            }
        }
        Forget();
    }
}

TEST_F(Firing, TwinLasersStandEightUnitsEitherSide) {
    Shoot::Fire(ShotKind::ShipTwinLaser);
    ASSERT_EQ(Shoot::List().Count(), 2u);
    // A full turn is 1024, so adding 256 gives the direction at right angles to the heading, here
    // 356. The table values are on the scale of the coordinates, so 8 times one is eight units
    // that way.
    const int32_t side = (100 + 256) & AngleMask;
    EXPECT_EQ(Shoot::List()[0]->x, player->x + 8 * CosTable[side]);
    EXPECT_EQ(Shoot::List()[0]->z, player->z + 8 * SinTable[side]);
    EXPECT_EQ(Shoot::List()[1]->x, player->x - 8 * CosTable[side]);
    EXPECT_EQ(Shoot::List()[1]->z, player->z - 8 * SinTable[side]);
}

TEST_F(Firing, TheActorsShotsByKind) {
    struct Case {
        const char* name;
        int32_t kind;
        std::vector<int> sounds;
        std::vector<std::string> projectiles;
        size_t puffs;
        // The actor has heading 50 and pitch 5. Kinds with spread add 1 to both, giving 51 and 6;
        // the grenade keeps the heading but gets pitch 20; the missile takes both unchanged.
        // Without a projectile these values are not compared.
        int32_t heading, pitch;  // of the projectile
    } cases[] = {
        {"pistol", 0, {SndPistol}, {}, 1, 0, 0},
        {"machine gun", 1, {SndMachinegun}, {}, 1, 0, 0},
        {"shotgun", 5, {SndShotgun}, {}, 12, 0, 0},
        {"chaingun", 6, {SndChaingun}, {}, 3, 0, 0},
        {"laser, spread", 7, {SndLasergun}, {"laser 15/0"}, 0, 51, 6},
        {"rocket, spread", 2, {SndRocketLauncher}, {"rocket"}, 0, 51, 6},
        {"grenade, lobbed", 3, {SndThrowObject}, {"grenade"}, 0, 50, 20},
        {"ship laser", 10, {SndShipLaser}, {"laser 50/0"}, 0, 51, 6},
        {"ship rocket", 13, {SndShipRocket}, {"strong rocket"}, 0, 51, 6},
        {"missile at the player, with the lock warning", 14, {SndShipMissile, SndMissileLock}, {"missile"}, 0, 50, 5},
        {"mines are not the actors'", 4, {}, {}, 0, 0, 0},
        {"nor charges", 8, {}, {}, 0, 0, 0},
        {"nor twin lasers", 12, {}, {}, 0, 0, 0},
        {"nor bombs", 15, {}, {}, 0, 0, 0},
    };
    Target* actor = AddTarget(300, 300);
    actor->heading = 50;
    actor->pitch = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spread 3 while the player stands: 2 gives +1 on both.
        random.values = {2, 2};
        // The script must be rewound: once it runs out it gives 0, which at spread 3 is an offset
        // of -1.
        random.next = 0;
        Shoot::FireFrom(c.kind, actor);
        EXPECT_EQ(sounds.played, c.sounds);
        // The player's fake room is still listening, but an actor's shot must send it no Sound.
        EXPECT_EQ(Noises(), 0u);
        EXPECT_EQ(Projectiles(), c.projectiles);
        EXPECT_EQ(Explosions::List().Count(), c.puffs);
        for (MovableDecor* p : Shoot::List()) {
            EXPECT_EQ(p->heading, c.heading);
            EXPECT_EQ(p->pitch, c.pitch);
            EXPECT_EQ(p->y >> 16, 38 + 15);  // a quarter of the actor's 60
            EXPECT_EQ(p->role, Thing::Projectile);
            EXPECT_EQ(p->x, actor->x);
        }
        Forget();
    }
}

TEST_F(Firing, TheActorsSpreadGrowsWithThePlayersSpeedEitherWay) {
    // The spreads fit 3 + |speed| / 3 in whole numbers: speed 30 gives 13 and speed 4 gives 4. At
    // spread 13 a draw of 12 gives 12 - 6 = 6, and a draw of 0 gives -6.
    struct Case {
        const char* name;
        int32_t speed;
        int32_t draw;
        int32_t offset;
    } cases[] = {
        {"standing: spread 3, highest draw", 0, 2, 1},
        {"standing: lowest draw", 0, 0, -1},
        {"forward 30: spread 13", 30, 12, 6},
        {"backward 30: spread 13 too", -30, 12, 6},
        {"backward 30, lowest draw", -30, 0, -6},
        {"forward 4: spread 4", 4, 0, -2},
    };
    Target* actor = AddTarget(300, 300);
    actor->heading = 50;
    actor->pitch = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->speed = c.speed;
        random.values = {c.draw, c.draw};
        random.next = 0;
        Shoot::FireFrom(ShotKind::RocketLauncher, actor);
        ASSERT_EQ(Shoot::List().Count(), 1u);
        EXPECT_EQ(Shoot::List()[0]->heading, 50 + c.offset);
        // With offset -6 the pitch falls below zero and wraps to 1023, while the heading stays
        // positive at 44.
        EXPECT_EQ(Shoot::List()[0]->pitch, (5 + c.offset) & AngleMask);
        Forget();
    }
}

TEST_F(Firing, RandomOffsetsTruncateTowardZero) {
    // The offset is draw % spread - spread / 2: spread 3 with draw 5 gives 2 - 1 = 1. Spread 0
    // gives 0 and must not reach the division. For spread -4, 3 % -4 is 3 and -4 / 2 is -2, so the
    // result is 5.
    struct Case {
        int32_t spread, draw, offset;
    } cases[] = {{0, 12345, 0}, {3, 0, -1}, {3, 5, 1}, {17, 16, 8}, {17, 0, -8}, {4, 3, 1}, {-4, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spread) + " " + std::to_string(c.draw));
        random.values = {c.draw};
        random.next = 0;
        EXPECT_EQ(RandomOffset(c.spread), c.offset);
    }
}

}  // namespace
