// Projectile updates against scripted move results: what each kind does when
// it flies on, hits a wall or hits a thing; falling, steering, landing; and
// the list's stepping and clearing.
#include "engine/combat/shoot.h"

#include <string>

#include "combatworld.h"

namespace {

using combatworld::CombatWorld;
using combatworld::FakeMoves;
using combatworld::Target;

// Adds a wall whose received Hit messages are logged and moves the player out of reach, so the
// damage a test reads comes from the projectile it launched.
class Projectiles : public CombatWorld {
protected:
    Projectiles() {
        wall = new fakes::FakeWall("wall");
        map->SubMapAt(0).walls.Add(wall);
        // Far from every blast.
        player->x = -900 << 16;
        player->z = -900 << 16;
    }

    // Places the projectile at 300, 300, 38 in 16.16 fixed point before handing it to the list.
    // The returned pointer may be followed only while the projectile is still listed, because an
    // Update that finishes it deletes it.
    template <class P, class... A>
    P* Launch(A... args) {
        auto* p = new P(args...);
        p->Place(300 << 16, 300 << 16, 38 << 16, 0);
        Shoot::Add(p);
        return p;
    }

    // Sums over the whole log, so a test that wants the damage of one case must clear the log
    // first, and one that does not gets the total of all its shots.
    int32_t WallDamage() const {
        int32_t d = 0;
        for (const fakes::Received& r : fakes::Log())
            if (r.obj == wall && r.message == Hit) d += r.p1;
        return d;
    }

    fakes::FakeWall* wall = nullptr;
};

TEST_F(Projectiles, ImpactsByKindAndMoveResult) {
    // moveResult is 0 for a free move, 1 for a wall and 2 for a thing. The thing stands exactly
    // where the projectile starts, so a blast reaches it even when the move reports a wall. A
    // rocket costs it 71 either way, which shows that a direct hit adds nothing to the blast,
    // while a laser has no blast and costs it 15 only when it is the thing hit.
    struct Case {
        const char* name;
        int kind;  // 0 laser, 1 rocket, 2 strong rocket, 3 grenade, 4 bomb, 5 missile
        int moveResult;
        bool keeps;
        int32_t wallDamage, thingDamage;
        std::vector<int> explosions;
        std::vector<int> sounds;
    } cases[] = {
        {"a laser flies on", 0, 0, true, 0, 0, {}, {}},
        {"a laser hits a thing", 0, 2, false, 0, 15, {}, {}},
        {"a laser hits a wall", 0, 1, false, 15, 0, {0}, {}},
        {"a rocket trails smoke", 1, 0, true, 0, 0, {2}, {}},
        {"a rocket hits a wall", 1, 1, false, 10, 71, {1}, {SndBigExplosion}},
        {"a rocket hits a thing", 1, 2, false, 0, 71, {1}, {SndBigExplosion}},
        {"a strong rocket", 2, 1, false, 20, 510, {1}, {SndBigExplosion}},
        {"a grenade flies on", 3, 0, true, 0, 0, {}, {}},
        {"a grenade lands", 3, 1, false, 10, 71, {1}, {SndBigExplosion}},
        {"a bomb lands", 4, 1, false, 30, 910, {1}, {SndBigExplosion}},
        {"a missile flies on", 5, 0, true, 0, 0, {2}, {}},
        {"a missile hits, always strong", 5, 1, false, 20, 510, {1}, {SndBigExplosion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WallDamage and the sound list add up over time, so without clearing both, one case would
        // count the hits of the case before.
        fakes::Log().clear();
        sounds.played.clear();
        Target* hit = AddTarget(300, 300);
        FakeMoves::result = c.moveResult;
        // The outcome has to agree with the result: the wall is filled in only for 1 and the thing
        // only for 2.
        FakeMoves::outcome = {c.moveResult == 1 ? wall : nullptr, c.moveResult == 2 ? hit : nullptr, 0, false};
        MovableDecor* p = nullptr;
        switch (c.kind) {
            case 0: p = Launch<Laser>(Shoot::sprites.laser, 15, 0); break;
            case 1: p = Launch<Rocket>(Shoot::sprites.fireball, false); break;
            case 2: p = Launch<Rocket>(Shoot::sprites.shipRocket, true); break;
            case 3: p = Launch<Granade>(Shoot::sprites.grenade, false); break;
            case 4: p = Launch<Bomb>(Shoot::sprites.bomb); break;
            // With no target the missile has nothing to steer at, so the row tests flight and
            // impact alone.
            case 5: p = Launch<Missile>(Shoot::sprites.missile, nullptr); break;
        }
        Shoot::Update();
        EXPECT_EQ(Shoot::List().Count(), c.keeps ? 1u : 0u);
        EXPECT_EQ(WallDamage(), c.wallDamage);
        EXPECT_EQ(hit->Damage(), c.thingDamage);
        EXPECT_EQ(ExplosionKinds(), c.explosions);
        EXPECT_EQ(sounds.played, c.sounds);
        // For a finished projectile p is a dangling pointer, so it is compared only in the cases
        // where the list keeps it.
        if (c.keeps) {
            EXPECT_EQ(Shoot::List()[0], p);
        }
        Shoot::Clear();
        Explosions::Clear();
        // The target leaves both the room and the block map, or the targets of earlier cases would
        // still stand at the same spot during later blasts.
        hit->UnlinkFromRoom();
        hit->UnlinkFromBlockMap();
    }
}

// The level counts the bounces left. A wall hit at level 3 ends the bolt and lists a new one at
// level 2, and so on down to 0, whose next wall hit leaves no successor.
TEST_F(Projectiles, TheHandLaserBouncesThreeTimesAlongTheMirrorHeading) {
    Launch<Laser>(Shoot::sprites.laser, 15, 3)->pitch = 10;
    FakeMoves::result = 1;
    FakeMoves::outcome = {wall, nullptr, 0, false};
    const int32_t mirrors[] = {300, 700, 100};
    for (int bounce = 0; bounce < 3; ++bounce) {
        SCOPED_TRACE(bounce);
        FakeMoves::outcome.mirrorHeading = mirrors[bounce];
        // The script answers the old bolt's move with a wall hit. Once it is used up, result
        // answers the further moves of that pass.
        FakeMoves::script = {1};
        FakeMoves::result = 0;  // the new bolt, stepped in the same pass, flies on
        Shoot::Update();
        ASSERT_EQ(Shoot::List().Count(), 1u);
        auto* bolt = dynamic_cast<Laser*>(Shoot::List()[0]);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->heading, mirrors[bounce]);
        EXPECT_EQ(bolt->pitch, 10);
        // The levels run 2, 1, 0 over the three rounds.
        EXPECT_EQ(bolt->level, 2 - bounce);
        EXPECT_EQ(bolt->options, 15);
        // It may now hit the player who fired it.
        EXPECT_EQ(bolt->role & (Thing::PlayerSide | Thing::PlayersShot), Thing::PlayerSide | Thing::PlayersShot);
        EXPECT_EQ(bolt->sprite, Shoot::sprites.laser);
    }
    // The bolt now has level 0, so this wall hit must leave the list empty.
    FakeMoves::result = 1;
    Shoot::Update();
    EXPECT_EQ(Shoot::List().Count(), 0u);
    // The log was not cleared between the rounds, so this covers three bounces and the final hit:
    // 4 * 15 = 60.
    EXPECT_EQ(WallDamage(), 4 * 15);
    EXPECT_EQ(ExplosionKinds(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(Projectiles, GrenadesAndBombsTipOverButNeverPastStraightDown) {
    // Angles run through 1024 units per circle, with 768 straight down, and tipping over lowers
    // the pitch. The grenade rows fit FrameTime / 16 in whole numbers: 100 ms gives 6, so 0 wraps
    // to 1018, and 200 ms gives 12, so 10 wraps to 1022. The bomb row fits FrameTime / 8, which is
    // 12. From 770 a drop of 6 would reach 764, so the result is held at 768.
    struct Case {
        const char* name;
        bool bomb;
        int32_t pitch, frameTime, pitchAfter;
    } cases[] = {
        {"level, a tick of 100 ms", false, 0, 100, 1018},
        {"a bomb falls twice as fast", true, 0, 100, 1012},
        {"just above straight down", false, 770, 100, 768},
        {"straight down stays", false, 768, 100, 768},
        {"climbing slows", false, 40, 128, 32},
        {"a long tick", false, 10, 200, 1022},
    };
    // Every move succeeds, so p is still listed and can be read after Update.
    FakeMoves::result = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTime = c.frameTime;
        // The casts give both branches of the conditional one pointer type, since Bomb* and
        // Granade* have none in common that the compiler would pick by itself.
        Projectile* p = c.bomb ? static_cast<Projectile*>(Launch<Bomb>(Shoot::sprites.bomb))
                               : static_cast<Projectile*>(Launch<Granade>(Shoot::sprites.grenade));
        p->pitch = c.pitch;
        Shoot::Update();
        EXPECT_EQ(p->pitch, c.pitchAfter);
        EXPECT_EQ(FakeMoves::speeds.back(), 6);
        Shoot::Clear();
    }
}

TEST_F(Projectiles, MissilesSteerByEighthsAndLetGoOfALostTarget) {
    // One call turns by at most 8 of the circle's 1024 units. A target 300 ahead and 300 to the
    // left lies at heading 128, yet the heading only goes from 0 to 8; to the right it wraps to
    // 1016. With dz 10 the heading stays as it is, but with dz 0 it turns to 1016.
    struct Case {
        const char* name;
        int32_t dx, dz, dy;
        int32_t heading, pitch;
        int32_t headingAfter, pitchAfter;
    } cases[] = {
        {"ahead and a little above", 500, 10, 10, 0, 0, 0, 1023},
        {"exactly along +x counts as just below it", 500, 0, 10, 0, 0, 1016, 1023},
        {"to the left turns left", 300, 300, 10, 0, 0, 8, 1023},
        {"to the right turns right", 300, -300, 10, 0, 0, 1016, 1023},
        {"well above climbs", 500, 10, 200, 0, 0, 0, 8},
        {"well below dives", 500, 10, -200, 0, 0, 0, 1016},
        {"nose down turns up", 500, 10, 5, 0, 1000, 0, 1008},
        {"exactly level counts as just below", 500, 10, 0, 0, 0, 0, 1016},
    };
    FakeMoves::result = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offsets of the case are added to the place where Launch puts the missile.
        Target* target = AddTarget(300 + c.dx, 300 + c.dz, 38 + c.dy);
        auto* m = Launch<Missile>(Shoot::sprites.missile, target);
        m->heading = c.heading;
        m->pitch = c.pitch;
        m->Steer();
        EXPECT_EQ(m->heading, c.headingAfter);
        EXPECT_EQ(m->pitch, c.pitchAfter);
        // Leaving the room is what makes a target count as lost. It is taken out of the block map
        // only at the end of the case, so the room link alone decides here.
        target->UnlinkFromRoom();
        m->Steer();
        EXPECT_EQ(m->target, nullptr);
        // Read after the second Steer, so that the comparison covers only what Update does once
        // the target is gone.
        const int32_t h = m->heading, p = m->pitch;
        Shoot::Update();
        EXPECT_EQ(m->heading, h);
        EXPECT_EQ(m->pitch, p);
        Shoot::Clear();
        target->UnlinkFromBlockMap();
    }
}

TEST_F(Projectiles, TheMissileShowsOnTheRadarWhileItFlies) {
    // The lambda below captures nothing, so what it writes to must be static, and must be cleared
    // because it outlives a run of the test.
    static std::vector<std::string> blips;
    blips.clear();
    ThePlayerPanel.ShowRadarBlip = [](int32_t x, int32_t z, int32_t kind) {
        blips.push_back(std::to_string(x) + "," + std::to_string(z) + (kind ? " on" : " off"));
    };
    player->x = 0;
    player->z = 0;
    // At this heading the sine is 1 and the cosine 0, so the missile at 300, 300 shows at 300, 300
    // on the radar too.
    player->heading = 256;  // facing +z
    auto* m = Launch<Missile>(Shoot::sprites.missile, nullptr);
    FakeMoves::result = 0;
    Shoot::Update();
    FakeMoves::result = 1;
    // This update takes away the old blip, and since the missile hits, no new one follows.
    Shoot::Update();
    // The panel is global, so the callback must not stay set for later tests.
    ThePlayerPanel.ShowRadarBlip = nullptr;
    (void)m;
    // dx = dz = 300 units: x = sin * 300 - cos * 300, z = cos * 300 + sin * 300.
    EXPECT_EQ(blips, (std::vector<std::string>{"0,0 off", "300,300 on", "300,300 off"}));
}

TEST_F(Projectiles, MinesAndChargesFlyFallAndComeToRest) {
    static Decoration* made = nullptr;
    static std::vector<int32_t> at;
    // Stands in for the maker of mine actors and notes where it was called, in whole units. It
    // captures nothing, hence the static variables.
    MakeLandedMine = [](int32_t x, int32_t z, int32_t y, uint8_t sub, Sprite* s) -> Decoration* {
        at = {x >> 16, z >> 16, y >> 16, sub};
        made = new Decoration();
        made->x = x;
        made->z = z;
        made->y = y;
        made->subMap = sub;
        made->sprite = s;
        return made;
    };
    auto* mine = Launch<PutMine>(Shoot::sprites.mine);
    Launch<Detonator>(Shoot::sprites.charge);
    // The steps build on each other with the same two projectiles. In the third the move result is
    // 0 again, but the mine's speed must stay 0 once it has met the floor.
    struct Step {
        const char* name;
        int moveResult, verticalResult;
        uint32_t flying;
        int32_t mineSpeed;
    } steps[] = {
        {"both fly", 0, 0, 2, 6},
        {"both meet the floor and stop", 1, 0, 2, 0},
        {"lying, not yet down", 0, 0, 2, 0},
        {"down: a mine actor and an armed charge", 0, 1, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        FakeMoves::result = s.moveResult;
        FakeMoves::verticalResult = s.verticalResult;
        Shoot::Update();
        EXPECT_EQ(Shoot::List().Count(), s.flying);
        // After the last step the mine has left the list, so its pointer is no longer followed.
        if (s.flying) {
            EXPECT_EQ(mine->speed, s.mineSpeed);
        }
    }
    // Four drops of 10 units from two projectiles over four steps: they do not drop in every step.
    EXPECT_EQ(FakeMoves::drops, (std::vector<int32_t>{-10 * 65536, -10 * 65536, -10 * 65536, -10 * 65536}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(at, (std::vector<int32_t>{300, 300, 38, 0}));
    EXPECT_EQ(made->role, Thing::Actor);
    EXPECT_EQ(made->room, right);
    EXPECT_TRUE(made->InBlockMap());
    ASSERT_NE(ArmedDetonator, nullptr);
    EXPECT_EQ(ArmedDetonator->role, 1);
    EXPECT_EQ(ArmedDetonator->attr, 32);
    EXPECT_EQ(ArmedDetonator->sprite, Shoot::sprites.charge);
    EXPECT_EQ(ArmedDetonator->room, right);
    EXPECT_EQ(DecorList::List().Count(), 2u);
    // The game's end takes both away, and the player's charge with them.
    DecorList::Clear();
    // The global must be reset along with the list, or it would point to a charge that is gone.
    EXPECT_EQ(ArmedDetonator, nullptr);
    EXPECT_EQ(right->things.Count(), 0u);
    made = nullptr;
}

TEST_F(Projectiles, TheDetonatorsChargeGoesOffWhereItLies) {
    Target* near = AddTarget(300, 400);
    Decoration* charge = AddThing(300, 300, 38);
    Detonator::Explode(*charge);
    EXPECT_EQ(ExplosionKinds(), (std::vector<int>{3}));
    EXPECT_EQ(sounds.played, (std::vector<int>{SndBigExplosion}));
    // The target is 100 units away: 226 * 125 = 28250, which divided by 256 gives 110 in whole
    // numbers, and 1 more makes 111.
    EXPECT_EQ(near->Damage(), (256 - 100 + 70) * 125 / 256 + 1);
}

TEST_F(Projectiles, UpdateDeletesFinishedOnesAndTheNextTakesTheirPlace) {
    // Stands far off and is hit only because the scripted outcome names it.
    Target* probe = AddTarget(-900, 900);
    Launch<Laser>(Shoot::sprites.laser, 15, 0);
    auto* second = Launch<Laser>(Shoot::sprites.laser, 15, 0);
    // The first bolt hits and goes; the second flies on.
    FakeMoves::script = {2, 0};
    FakeMoves::outcome = {nullptr, probe, 0, false};
    EXPECT_EQ(right->things.Count(), 2u);
    Shoot::Update();
    // Two moves were made, so the second bolt was not skipped when it slid into the place of the
    // deleted first one.
    EXPECT_EQ(FakeMoves::speeds.size(), 2u);
    ASSERT_EQ(Shoot::List().Count(), 1u);
    EXPECT_EQ(Shoot::List()[0], second);
    EXPECT_EQ(probe->Damage(), 15);
    Shoot::Clear();
    EXPECT_EQ(Shoot::List().Count(), 0u);
    // Clearing must take the projectiles out of the room's list as well as out of their own.
    for (Thing* t : right->things) EXPECT_NE(t->role & Thing::Projectile, Thing::Projectile);
}

}  // namespace
