// The animated actors: hit points by kind and strength, deaths with their
// wreckage, drops, blasts and messages, the records, firing and aiming, the
// boardable ship's supplies, and the think machines moving on a map.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/objects/cannon.h"
#include "engine/objects/flyers.h"
#include "engine/objects/playership.h"
#include "engine/objects/targets.h"
#include "engine/objects/walker.h"
#include "objworld.h"
#include "support/actorworld.h"

namespace {

// The base supplies the map with its room, the player, and the panel, sound and random objects
// whose records the tests read or whose values they set. Much of the rest is global (think list,
// blasts, clocks), so tests that loop over cases clear what they count.
class Actors : public actorworld::ActorWorld {
protected:
    // The decorations the deaths left, in order.
    static std::vector<Decoration*> Debris() {
        // Copied into a vector so that tests can index it: wreckage comes first, a drop second.
        // The pointers own nothing and hold only until the list is cleared.
        std::vector<Decoration*> d;
        for (Decoration* x : DecorList::List()) d.push_back(x);
        return d;
    }
};

// The strength is set before Activate, which derives the hit points from it. For a cannon, 4 marks
// the ship kind and is added to the strength, so 7 is a ship cannon of strength 3; those have 500
// points whatever the strength.
TEST_F(Actors, HitPointsByKindAndStrength) {
    struct Case {
        const char* name;
        std::function<AiAnim*()> make;
        uint8_t attr;
        int32_t hitPoints;
        bool thinks;
    };
    const Case cases[] = {
        {"base", [] { return new AiAnim(); }, 0, 1, false},
        {"cannon normal", [] { return new Cannon(); }, 0, 25, true},
        {"cannon killer", [] { return new Cannon(); }, 3, 100, true},
        {"cannon ship normal", [] { return new Cannon(); }, 4, 500, true},
        {"cannon ship tuff", [] { return new Cannon(); }, 5, 500, true},
        {"cannon ship killer", [] { return new Cannon(); }, 7, 500, true},
        {"ship mean", [] { return new Ship(); }, 2, 750, true},
        {"ship killer", [] { return new Ship(); }, 3, 1000, true},
        {"hover normal", [] { return new Hover(); }, 0, 250, true},
        {"walker killer", [] { return new Walker(); }, 3, 100, true},
        {"walker tuff", [] { return new Walker(); }, 1, 50, true},
        {"mine", [] { return new Mine(); }, 3, 15, false},
        {"target", [] { return new Target(); }, 3, 25, false},
        {"player ship", [] { return new PlayerShip(); }, 0, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the think list, so that the count below is 1 only if this very actor entered it.
        AI::Flush();
        std::unique_ptr<AiAnim> a(c.make());
        a->attr = c.attr;
        a->Activate();
        EXPECT_EQ(a->hitPoints, c.hitPoints);
        EXPECT_EQ(AI::List().Count(), c.thinks ? 1u : 0u);
    }
}

TEST_F(Actors, GameStartRefillsAndPutsToSleepUnlessActiveFromStart) {
    auto* w = AddActor<Walker>(100, 0, 3);
    auto* c = AddThing<Cannon>(200, 0, 30);
    c->options = AiAnim::ActiveFromStart;
    // A leftover from an earlier game: the start has to clear it, although the option leaves this
    // cannon awake.
    c->state = AiAnim::SeesPlayer;
    c->StartGame(0);
    EXPECT_EQ(w->aiState, AiAnim::Hunt);
    EXPECT_EQ(w->state & (AiAnim::Awake | AiAnim::SeesPlayer), 0);
    EXPECT_EQ(c->state & (AiAnim::Awake | AiAnim::SeesPlayer), AiAnim::Awake);
    // The walker stands on its floor: half its sprite (60) above it.
    EXPECT_EQ(w->y, 30 << 16);
    // 500 is more than the 100 points of strength 3, so the walker is dead and out of its room.
    // Ending and starting the game must bring back both the points and the room.
    w->HandleMessage(Hit, 500, 0);
    w->EndGame();
    w->StartGame(0);
    EXPECT_EQ(w->hitPoints, 100);
    EXPECT_EQ(w->room, right);
}

TEST_F(Actors, DeathsLeaveWreckageDropsAndBlastsOncePerDeath) {
    struct Case {
        const char* name;
        std::function<AiAnim*()> add;
        int32_t damage;
        // Debris left: wreckage, and the walker's drop.
        size_t debris;
        // What the drop is and how much it holds; both stay 0 where nothing is dropped.
        uint8_t dropAttr, dropLevel;
        const char* message;
    };
    const Case cases[] = {
        {"walker with the pistol drops nothing", [this] { return AddActor<Walker>(100, 0, 0, 0); }, 25, 1, 0, 0, nullptr},
        {"walker with the shotgun drops 5 shells", [this] { return AddActor<Walker>(100, 0, 0, 2); }, 25, 2, 3, 1, nullptr},
        {"walker with the chaingun", [this] { return AddActor<Walker>(100, 0, 0, 5); }, 25, 2, 6, 0, nullptr},
        {"walker with no weapon of the list", [this] { return AddActor<Walker>(100, 0, 0, 9); }, 25, 1, 0, 0, nullptr},
        {"target", [this] { return AddActor<Target>(100, 0); }, 25, 1, 0, 0, "Target Destroyed"},
        {"cannon", [this] { return AddActor<Cannon>(100, 0, 1); }, 50, 1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecorList::Clear();
        Explosions::Clear();
        panel.messages.clear();
        // Set to zero before the actor is added, since adding counts it. The death must then count
        // it down exactly once, even with the further hit on the dead actor.
        LiveTargets = 0;
        AiAnim* a = c.add();
        EXPECT_EQ(LiveTargets, 1);
        // One point short of the death: only woken.
        a->HandleMessage(Hit, c.damage - 1, 0);
        EXPECT_TRUE(a->state & AiAnim::Awake);
        EXPECT_EQ(a->room, right);
        EXPECT_TRUE(Debris().empty());
        // This point completes the damage: a cannon of strength 1 takes 49 and then 1, exactly its
        // 50.
        a->HandleMessage(Hit, 1, 0);
        a->HandleMessage(Hit, 1000, 0);  // already dead: nothing more
        // Death unlinks the actor from its room and cells but does not free it, which is why its
        // position can still be read below.
        EXPECT_EQ(a->room, nullptr);
        EXPECT_FALSE(a->InBlockMap());
        EXPECT_EQ(LiveTargets, 0);
        EXPECT_EQ(Explosions::List().Count(), 1u);
        const auto debris = Debris();
        ASSERT_EQ(debris.size(), c.debris);
        // Wreckage on the floor of the actor's room, not in the block map.
        EXPECT_EQ(debris[0]->room, right);
        EXPECT_FALSE(debris[0]->InBlockMap());
        EXPECT_EQ(debris[0]->x, a->x);
        // The sprite is 60 high, so its centre lies 30 above the floor at 0.
        EXPECT_EQ(debris[0]->y, 30 << 16);
        if (c.debris == 2) {
            // A pick-up on foot that the player can touch.
            EXPECT_EQ(debris[1]->role, Thing::NotShipPickUp);
            EXPECT_EQ(debris[1]->attr, c.dropAttr);
            EXPECT_EQ(debris[1]->level, c.dropLevel);
            EXPECT_TRUE(debris[1]->InBlockMap());
        }
        if (c.dropAttr == 3) {
            EXPECT_EQ(Player::PickUpAmount(debris[1]->attr, debris[1]->level), 5);
        }
        EXPECT_EQ(panel.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// A mine has 15 points, so 14 leave it standing and one more sets it off. The chain is complete
// when the message returns: no event has to be dispatched before the neighbour, 50 away, is found
// dead and two blasts are counted.
TEST_F(Actors, AMineHitFor15BlastsItsNeighbours) {
    Mine* m = AddActor<Mine>(100, 0);
    Mine* near = AddActor<Mine>(150, 0);
    Target* far = AddActor<Target>(100, 500);
    m->HandleMessage(Hit, 14, 0);
    EXPECT_EQ(m->room, right);
    GameObj::SendMessage(m, Hit, 1, 0);
    EXPECT_EQ(m->room, nullptr);
    // The neighbour dies in the blast and blows up in turn; the target is
    // beyond both blasts.
    EXPECT_EQ(near->room, nullptr);
    EXPECT_EQ(far->hitPoints, 25);
    EXPECT_EQ(Explosions::List().Count(), 2u);
}

TEST_F(Actors, RecordsRoundTripByteForByte) {
    // All eight share one record layout, and only the class in the frame differs. A field added to
    // one of them would break its round trip here.
    const char* classes[] = {"AiAnim", "Cannon", "Ship", "Walker", "Hover", "Mine", "Target", "PlayerShip"};
    for (const char* cls : classes) {
        SCOPED_TRACE(cls);
        Rec rec;
        rec.frame(cls, 0).u8(0).u8(10);               // AiAnim part, MovableDecor part
        rec.u8(2).u16(100).u16(0xFFF6).u16(40);       // Thing version, x z y (z = -10)
        rec.u8(0).u8(4).u8(3).u8(2).u16(0xFFFE);      // state role attr options, light -2
        rec.u32(0x18000).u16(7).u16(300).u8(4).u8(1); // scale sprite heading level option2
        ibstream is(rec.bytes());
        std::unique_ptr<AiAnim> a(ReadTyped<AiAnim>(is).release());
        // The reader must use up the whole record; a byte left over would be taken for the start
        // of the next object in a real map.
        EXPECT_TRUE(is.AtEnd());
        EXPECT_STREQ(a->ClassName(), cls);
        EXPECT_EQ(a->x, 100 << 16);
        EXPECT_EQ(a->z, -10 << 16);
        EXPECT_EQ(a->attr, 3);
        EXPECT_EQ(a->heading, 300);
        EXPECT_EQ(a->level, 4);
        EXPECT_EQ(Written(*a), rec.bytes());
        // A record cut short is refused.
        std::vector<uint8_t> cut = rec.bytes();
        // Three bytes less removes option2, the level and half of the heading, so the record ends
        // in the middle of a field.
        cut.resize(cut.size() - 3);
        ibstream bad(cut);
        EXPECT_THROW(ReadTyped<AiAnim>(bad), XStrmObj);
    }
}

TEST_F(Actors, FiringByWeaponIntervalAndDraw) {
    struct Case {
        const char* name;
        // The elapsed time is compared with the weapon's interval, the distance decides between
        // rocket and chaingun, and the draw is the random number. On first sight the draw is
        // divided by 4 before it is compared with the limit of 5, which makes a shot more likely.
        int32_t w, elapsed, distance, draw, firstSight;
        bool fires;
        int sound;  // the weapon's sound when it fires
    };
    const Case cases[] = {
        {"pistol after 600 ms", 0, 600, 300, 50, 0, true, SndPistol},
        {"pistol after 599 ms", 0, 599, 300, 50, 0, false, 0},
        {"machinegun after 150 ms", 1, 150, 300, 50, 0, true, SndMachinegun},
        {"rocket launcher near: the chaingun", 4, 1000, 399, 50, 0, true, SndChaingun},
        {"rocket launcher far and clear", 4, 1000, 450, 50, 0, true, SndRocketLauncher},
        {"ship rockets on a draw of 5", 12, 1000, 450, 5, 0, true, SndShipRocket},
        {"ship rockets on a draw of 6", 12, 1000, 450, 6, 0, false, 0},
        {"ship rockets on first sight: 23 / 4 = 5", 12, 1000, 450, 23, 1, true, SndShipRocket},
        {"ship rockets on first sight: 24 / 4 = 6", 12, 1000, 450, 24, 1, false, 0},
        {"no weapon 6", 6, 5000, 450, 0, 0, false, 0},
    };
    Cannon* c = AddActor<Cannon>(100, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sounds.played.clear();
        random.values = {k.draw};
        AiTime = 10000;
        int32_t last = AiTime - k.elapsed;
        // Normally left behind by Aim; set by hand here because FireAt is called without aiming
        // first.
        LastDistance = k.distance;
        // FireAt takes the time of the last shot by reference and moves it to AiTime only when it
        // fires. A refused shot must leave it, or the interval would start anew with each try.
        c->FireAt(k.w, last, k.firstSight);
        EXPECT_EQ(last, k.fires ? AiTime : AiTime - k.elapsed);
        EXPECT_EQ(sounds.played, k.fires ? std::vector<int>{k.sound} : std::vector<int>{});
        Shoot::Clear();
    }
}

// The permission to fire is judged on the error before the turn, while the heading moves by at
// most the limit. At 299 an error of 39 is allowed and leaves 7 after turning by 32; an error of
// 40 is refused although only 8 remain.
TEST_F(Actors, AimTurnsWithinTheLimitAndAllowsFireWithinTolerance) {
    struct Case {
        const char* name;
        int32_t heading, distance;
        bool sees, fires;
        int32_t headingAfter;
    };
    // The player lies along +x (heading 0) at the given distance, level
    // with the actor's eye.
    const Case cases[] = {
        {"on target", 0, 1000, true, true, 0},
        {"15 off far away", 15, 1000, true, true, 0},
        {"16 off far away", 16, 1000, true, false, 0},
        {"39 off close by", 39, 299, true, true, 7},
        {"40 off close by", 40, 299, true, false, 8},
        {"100 off: turns by 32", 100, 1000, true, false, 68},
        {"blind", 0, 1000, false, false, 0},
        {"beyond 4000", 0, 4001, true, false, 0},
    };
    Cannon* c = AddActor<Cannon>(0, 0);
    // 0x4000 is a quarter in 16.16, so a quarter of the 60 high sprite, 15, is taken off 38 and
    // the actor's centre lies at 23.
    c->y = (38 << 16) - 60 * 0x4000;  // the eye level with the player's centre
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        player.x = c->x + (k.distance << 16);
        c->heading = k.heading;
        // Aiming may have changed the pitch in the case before, so each one starts level.
        c->pitch = 0;
        c->state = k.sees ? AiAnim::Awake | AiAnim::SeesPlayer : AiAnim::Awake;
        EXPECT_EQ(c->Aim(32), k.fires);
        EXPECT_EQ(c->heading, k.headingAfter);
        EXPECT_EQ(LastDistance, k.distance);
        EXPECT_EQ(LastHeadingError, k.heading);
    }
    // At one spot the aim divides by nothing; across the whole map the
    // squares do not overflow.
    player.x = c->x;
    player.z = c->z;
    c->Aim(32);
    EXPECT_EQ(LastDistance, 0);
    // The distance along each axis is 60000, which no longer fits 32 bits in 16.16, though both
    // positions do. The true length is about 84852.8 and comes out rounded down.
    c->x = c->z = -30000 << 16;
    player.x = player.z = 30000 << 16;
    c->Aim(32);
    EXPECT_EQ(LastDistance, 84852);  // 60000 x sqrt 2
    c->Move(0);
    EXPECT_EQ(panel.blips.back().kind, 1);
}

// Without a shield the energy takes all the damage: 1000 - 100 = 900. With one, the two share it:
// energy 850 and shield 150, shown on the panel as tenths, 85 and 15.
TEST_F(Actors, PlayerShipDamageSuppliesAndGun) {
    PlayerShip* s = AddActor<PlayerShip>(100, 0);
    s->shield = 0;
    s->TakeDamage(100);
    EXPECT_EQ(s->energy, 900);
    s->shield = 200;
    s->TakeDamage(100);
    EXPECT_EQ(s->energy, 850);
    EXPECT_EQ(s->shield, 150);
    EXPECT_EQ(panel.armor.back(), 15);
    EXPECT_EQ(panel.health.back(), 85);
    DamageOn = 0;
    s->TakeDamage(100);
    EXPECT_EQ(s->energy, 850);
    // The switch is global, so it is turned on again for the hits further down.
    DamageOn = 1;

    struct Pick {
        const char* name;
        uint8_t attr, level;
        bool taken;
        std::function<bool(const PlayerShip&)> check;
    };
    const Pick picks[] = {
        {"energy 100 x 10 tops up to 1000", 0, 3, true, [](const PlayerShip& p) { return p.energy == 1000; }},
        {"energy 150 x 10 sets it", 0, 4, true, [](const PlayerShip& p) { return p.energy == 1500; }},
        {"shield", 1, 0, true, [](const PlayerShip& p) { return p.shield == 250; }},
        {"petrol", 2, 0, true, [](const PlayerShip& p) { return p.petrol == 75; }},
        {"laser power", 3, 1, true, [](const PlayerShip& p) { return p.gunPower == 25; }},
        {"missiles", 5, 2, true, [](const PlayerShip& p) { return p.shipWeapons.GetAmmo(1) >= 10; }},
        {"a walker's gun", 7, 0, false, [](const PlayerShip&) { return true; }},
        {"a key", 14, 0, false, [](const PlayerShip&) { return true; }},
    };
    // The pick-ups act on one ship in turn, so their order matters: the first finds 850 energy and
    // is capped at 1000, the second goes past that cap to 1500.
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.name);
        Decoration d;
        d.attr = p.attr;
        d.level = p.level;
        EXPECT_EQ(s->PickUp(d), p.taken);
        EXPECT_TRUE(p.check(*s));
    }

    // The gun: every 80 ms above 100 units of power, then every 400 ms.
    s->gunPower = 102;
    s->lastGunShot = 0;
    GameClock = 1000;
    EXPECT_EQ(s->FireGun(), 12);
    GameClock = 1079;
    EXPECT_EQ(s->FireGun(), -1);
    GameClock = 1080;
    EXPECT_EQ(s->FireGun(), 12);
    EXPECT_EQ(s->gunPower, 100);
    GameClock = 1479;
    EXPECT_EQ(s->FireGun(), -1);
    GameClock = 1480;
    EXPECT_EQ(s->FireGun(), 12);
    EXPECT_EQ(s->gunPower, 99);
    s->gunPower = 0;
    GameClock = 2000;
    // With no power left the call still names a weapon, but 10 in place of 12.
    EXPECT_EQ(s->FireGun(), 10);

    // Shot to pieces in the world: the energy goes first, then the ship.
    s->shield = 0;
    s->energy = 10;
    s->HandleMessage(Hit, 9, 0);
    EXPECT_EQ(s->room, right);
    s->HandleMessage(Hit, 1, 0);
    EXPECT_EQ(s->room, nullptr);
    EXPECT_EQ(DecorList::List().Count(), 1u);
}

TEST_F(Actors, ARadarBlipFollowsTheActorAroundThePlayer) {
    Hover* h = AddActor<Hover>(100, 0);
    player.x = 0;
    player.z = 0;
    // A heading of 0 looks along +x and 256 is a quarter turn, so a full circle has 1024 steps.
    player.heading = 256;  // facing +z: the actor at +x lies to the right
    h->Move(0);
    ASSERT_EQ(panel.blips.size(), 2u);
    EXPECT_EQ(panel.blips[0].kind, 0);
    EXPECT_EQ(panel.blips[1].kind, 1);
    EXPECT_EQ(panel.blips[1].x, 100);
    EXPECT_EQ(panel.blips[1].z, 0);
    h->HandleMessage(Hit, 1000, 0);
    // A move sends a blip of kind 0 and then one of kind 1 with the position; a death ends on kind
    // 0 at the last place, with no kind 1 after it.
    EXPECT_EQ(panel.blips.back().kind, 0);
    EXPECT_EQ(panel.blips.back().x, 100);
}

TEST_F(Actors, DeletedActorsLeaveTheMissileLock) {
    Ship* s = AddActor<Ship>(100, 0);
    MissileLock.lock = s;
    MissileLock.current = s;
    // This frees the ship, so from here on only the lock may be read and not s. The lock holds
    // plain pointers, which the deletion has to clear or they would dangle.
    map->SubMapAt(0).things.Detach(s, myShouldDelete::Delete);
    EXPECT_EQ(MissileLock.lock, nullptr);
    EXPECT_EQ(MissileLock.current, nullptr);
}

TEST_F(Actors, ThingKindsMakeTheirClassesAndALandedMineIsAMine) {
    for (int32_t kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<AiAnim> a(NewActor(kind));
        // Kinds 1 to 7 exist; 0 and 8 test both ends of the range and must give null.
        if (kind < 1 || kind > 7) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetKind(), kind);
        AI::Flush();
    }
    // MakeLandedMine is a function pointer, so it is checked before the call. Its arguments run x,
    // z, y: the second, 2, turns up as z below.
    ASSERT_NE(MakeLandedMine, nullptr);
    std::unique_ptr<Decoration> d(MakeLandedMine(1 << 16, 2 << 16, 3 << 16, 0, nullptr));
    auto* m = dynamic_cast<Mine*>(d.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->hitPoints, 15);
    EXPECT_EQ(m->sprite, sprite);  // no sprite given: the default one
    EXPECT_EQ(m->z, 2 << 16);
    // The new mine is in no room yet; putting it on the map is left to the caller.
    EXPECT_EQ(m->room, nullptr);
}

}  // namespace
