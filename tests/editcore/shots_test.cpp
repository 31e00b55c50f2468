// Projectiles in flight on a compiled map, moved by the collision code: a
// rocket that meets a wall, a laser bolt that comes back at its shooter, a
// mine that lands and becomes an actor.
#include <gtest/gtest.h>

#include "editcore/moveworld.h"
#include "engine/combat/explosions.h"
#include "engine/combat/missilelock.h"
#include "engine/combat/shoot.h"
#include "engine/events/eventqueue.h"
#include "engine/game/random.h"
#include "engine/render/camera.h"

namespace {

using namespace moveworld;

class InFlight : public MoveWorld {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        room = MakeRoom(0, 256);
        Box(0, 0, 1024, 1024, room);
        east = (*CurrentWalls)[3];
        Start(100, 500);
        player->health = 1000;
        player->armor = 0;
        player->UpdateCamera();
        StartCombat();
    }
    void TearDown() override {
        StopCombat();
        MakeLandedMine = nullptr;
        ResetEventQueue();
        MoveWorld::TearDown();
    }

    // Steps the projectiles until none is left (at most n ticks); the ticks used.
    int Fly(int n) {
        int i = 0;
        while (Shoot::List().Count() > 0 && i < n) {
            Shoot::Update();
            Explosions::Update();
            ++i;
        }
        return i;
    }

    static int32_t Damage(const Mover& m) {
        int32_t d = 0;
        for (const Mover::Message& r : m.received)
            if (r.message == Hit) d += r.p1;
        return d;
    }

    Room* room = nullptr;
    Wall* east = nullptr;
};

TEST_F(InFlight, ARocketExplodesAtTheWallAndBlastsWhatStandsNearIt) {
    Mover* nearWall = Place(950, 500, Thing::Actor);
    Mover* farAway = Place(300, 900, Thing::Actor);
    Shoot::Fire(ShotKind::RocketLauncher);
    ASSERT_EQ(Shoot::List().Count(), 1u);
    EXPECT_LT(Fly(30), 30);
    EXPECT_GT(Damage(*nearWall), 0);
    EXPECT_EQ(Damage(*farAway), 0);
    EXPECT_EQ(player->health, 1000);
    // The smoke trail and the explosion still burn.
    EXPECT_GT(Explosions::List().Count(), 1u);
}

TEST_F(InFlight, AReflectedLaserBoltCanHitItsShooter) {
    Shoot::Fire(ShotKind::HandLaser);
    ASSERT_EQ(Shoot::List().Count(), 1u);
    EXPECT_LT(Fly(60), 60);
    // Back along the mirrored heading into the player: 15.
    EXPECT_EQ(player->health, 1000 - 15);
}

TEST_F(InFlight, AThrownMineLandsAndBecomesAnActor) {
    static int made = 0;
    made = 0;
    MakeLandedMine = [](int32_t x, int32_t z, int32_t y, uint8_t sub, Sprite* s) -> Decoration* {
        ++made;
        auto* d = new Decoration();
        d->x = x;
        d->z = z;
        d->y = y;
        d->subMap = sub;
        d->sprite = s;
        return d;
    };
    Shoot::Fire(ShotKind::Mine);
    EXPECT_LT(Fly(200), 200);
    EXPECT_EQ(made, 1);
    ASSERT_EQ(DecorList::List().Count(), 1u);
    Decoration* mine = DecorList::List()[0];
    EXPECT_EQ(mine->room, room);
    EXPECT_TRUE(mine->InBlockMap());
    EXPECT_EQ(mine->role, Thing::Actor);
}

}  // namespace
