// The actors' think machines on small compiled maps: hunting toward the
// player, and what a walker or a ship does when something stops it.
#include <gtest/gtest.h>

#include "engine/combat/ai.h"
#include "engine/combat/explosions.h"
#include "engine/combat/shoot.h"
#include "engine/game/controlpanel.h"
#include "engine/game/random.h"
#include "engine/objects/flyers.h"
#include "engine/objects/targets.h"
#include "engine/objects/walker.h"
#include "moveworld.h"
#include "support/actorworld.h"

namespace {

using moveworld::Fx;

class ActorThink : public moveworld::MoveWorld {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        InstallRandomSource(&random);
        AiTime = 0;
    }
    void TearDown() override {
        AI::Flush();
        Shoot::Clear();
        Explosions::Clear();
        DecorList::Clear();
        InstallRandomSource(nullptr);
        MoveWorld::TearDown();
    }
    // Two rooms 512 square side by side, x 0..512 and 512..1024, joined by an
    // opening along x = 512 that actors may not cross.
    void BuildTwoRooms() {
        Room* a = MakeRoom(0, 256);
        Room* b = MakeRoom(0, 256);
        MakeWall(0, 0, 512, 0, a, nullptr);
        MakeWall(0, 512, 512, 512, nullptr, a);
        MakeWall(0, 0, 0, 512, nullptr, a);
        MakeWall(512, 0, 512, 512, a, b, Wall::NoMonsters);
        MakeWall(512, 0, 1024, 0, b, nullptr);
        MakeWall(512, 512, 1024, 512, nullptr, b);
        MakeWall(1024, 0, 1024, 512, b, nullptr);
    }
    template <class T>
    T* Actor(double x, double z, int32_t heading) {
        T* a = Place<T>(x, z, Thing::Actor);
        a->heading = heading;
        a->state = AiAnim::Awake | AiAnim::SeesPlayer;
        return a;
    }
    actorworld::ScriptedRandom random;
};

TEST_F(ActorThink, AHuntingWalkerClosesIn) {
    BuildTwoRooms();
    Start(400, 256);
    Walker* w = Actor<Walker>(100, 256, 0);
    const int32_t x0 = w->x;
    for (int i = 0; i < 10; ++i) w->Think(0);
    EXPECT_EQ(w->aiState, AiAnim::Hunt);
    // Speed class 4 at 100 ms a tick: 12.5 units a tick.
    EXPECT_NEAR(moveworld::Units(w->x - x0), 125, 2);
    EXPECT_EQ(w->z, Fx(256));
}

TEST_F(ActorThink, AStoppedWalkerStandsOrEvades) {
    // Actors are stopped by walls, by the player and by mines (which they
    // ram) only.
    enum Stop { ByPlayer, ByMine, ByOpening };
    struct Case {
        const char* name;
        double walkerX, playerX;
        Stop stop;
        uint8_t state;
        int32_t timer;
    };
    const Case cases[] = {
        {"run into the player", 250, 350, ByPlayer, AiAnim::StandAndShoot, 30},
        {"rammed a mine, the player far", 60, 500, ByMine, AiAnim::Evade, 10},
        {"at the opening with the player in view", 480, 800, ByOpening, AiAnim::StandAndShoot, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildTwoRooms();
        Start(c.playerX, 256, 0);
        Walker* w = Actor<Walker>(c.walkerX, 256, 0);
        Mine* mine = nullptr;
        if (c.stop == ByMine) {
            mine = Place<Mine>(100, 256, Thing::Actor);
            w->hitPoints = 100000;  // survives the mine's blast
        }
        random.values = {1};  // no new heading
        for (int i = 0; i < 10 && w->aiState == AiAnim::Hunt; ++i) w->Think(0);
        EXPECT_EQ(w->aiState, c.state);
        EXPECT_EQ(w->timer, c.timer);
        if (mine) {
            EXPECT_EQ(mine->room, nullptr);
        }
        // A fresh map for the next case.
        TearDown();
        started = false;
        SetUp();
    }
}

TEST_F(ActorThink, AShipThatRunsIntoSomethingEvadesAndMayTurnAway) {
    BuildTwoRooms();
    Start(800, 256);
    Ship* s = Actor<Ship>(480, 256, 0);
    s->y = Fx(128);
    random.values = {8, 700, 100};  // 8 % 8 = 0: a new heading 700, pitch 100 % 128 - 64
    for (int i = 0; i < 10 && s->aiState == AiAnim::Hunt; ++i) s->Think(0);
    ASSERT_EQ(s->aiState, AiAnim::Evade);
    EXPECT_EQ(s->timer, 20);
    EXPECT_EQ(s->heading, 700);
    EXPECT_EQ(s->pitch, 36);
    // Evading (level, away from the walls) counts down, then hunts again.
    s->heading = 512;
    s->pitch = 0;
    FrameTime = 50;
    for (int i = 0; i < 20; ++i) s->Think(0);
    EXPECT_EQ(s->aiState, AiAnim::Evade);
    s->Think(0);
    EXPECT_EQ(s->aiState, AiAnim::Hunt);
}

}  // namespace
