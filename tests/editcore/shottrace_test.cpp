// Shot tracing and lines of sight on small compiled maps: walls, floors and
// ceilings, windows, actor boxes and the player, portals in a wall and in a
// floor, and the 20-unit slack of a line of sight through an opening.
#include "engine/combat/shottrace.h"

#include <cmath>

#include "editcore/moveworld.h"
#include "foundation/fixed.h"

namespace {

using namespace moveworld;

constexpr uint8_t RoleActor = Thing::Actor;
constexpr double Pi = 3.14159265358979323846;

// Shooters stand 40 high: the eye is 10 above their y.
class Traces : public MoveWorld {
protected:
    Mover* Shooter(double x, double z, int32_t y, int32_t sub = 0) {
        Mover* m = Place(x, z, RoleActor, 40, 40, sub);
        m->y = Fx(y);
        return m;
    }
    struct Hit {
        int result;
        double x, z, y;
        Wall* wall;
        Thing* thing;
        int32_t subMap;
    };
    static void Expect(const Hit& want, int result, double slack = 0.05) {
        EXPECT_EQ(result, want.result);
        if (!result) return;
        EXPECT_NEAR(Units(LastTrace.x), want.x, slack);
        EXPECT_NEAR(Units(LastTrace.z), want.z, slack);
        EXPECT_NEAR(Units(LastTrace.y), want.y, slack);
        EXPECT_EQ(LastTrace.hitWall, want.wall);
        EXPECT_EQ(LastTrace.hitThing, want.thing);
        EXPECT_EQ(LastTrace.subMap, want.subMap);
    }
};

// A closed room 0..1024 square, floor 0, ceiling 256.
class Square : public Traces {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        room = MakeRoom(0, 256);
        Box(0, 0, 1024, 1024, room);
        Start(900, 900);
        south = (*CurrentWalls)[0];
        north = (*CurrentWalls)[1];
        east = (*CurrentWalls)[3];
    }
    Room* room = nullptr;
    Wall *south = nullptr, *north = nullptr, *east = nullptr;
};

TEST_F(Square, WallsFloorsAndCeilings) {
    // A shot's height changes by the pitch's sine per unit along the ground.
    const double down = -std::sin(24 * 2 * Pi / 1024), up = std::sin(60 * 2 * Pi / 1024);
    struct Case {
        const char* name;
        int32_t heading, pitch;
        Hit want;
        double slack;
    } cases[] = {
        {"level along x: the far wall, 8 units short", 0, 0, {1, 1016, 500, 50, east, nullptr, 0}, 0.05},
        {"level along z", 256, 0, {1, 100, 1016, 50, north, nullptr, 0}, 0.05},
        {"level toward -z", 768, 0, {1, 100, 8, 50, south, nullptr, 0}, 0.05},
        {"down: the floor before the wall, no wall hit", 0, 1000,
         {1, 100 + 50 / -down - 8, 500, -8 * down, nullptr, nullptr, 0}, 2},
        {"up: the ceiling", 0, 60, {1, 100 + 206 / up - 8, 500, 256 - 8 * up, nullptr, nullptr, 0}, 2},
    };
    Mover* shooter = Shooter(100, 500, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Expect(c.want, TraceShot(shooter, c.heading, c.pitch), c.slack);
    }
    // The published lists are those of the game.
    EXPECT_EQ(CurrentBlockMap, &map->SubMapAt(0).blockMap);
}

TEST_F(Square, ThePlayersShotsHitActorsOnly) {
    player->x = Fx(100);
    player->z = Fx(500);
    Mover* tall = Place(600, 500, RoleActor, 40, 200);
    Mover* plain = Place(400, 500, 3, 40, 200);  // a game object, not an actor
    const int32_t eye = (player->y >> 16) + player->sprite->MaxHeight() / 4;
    Expect({1, 572, 500, double(eye), nullptr, tall, 0}, TraceShot(player.get(), 0, 0), 0.6);
    // A short actor the shot passes over.
    tall->RemoveFromMap();
    delete tall;
    Mover* shortOne = Place(600, 500, RoleActor, 40, 20);
    ASSERT_GT(eye, 20);
    Expect({1, 1016, 500, double(eye), east, nullptr, 0}, TraceShot(player.get(), 0, 0), 0.6);
    (void)plain;
    (void)shortOne;
}

TEST_F(Square, TheActorsShotsHitThePlayerNotOtherActors) {
    player->x = Fx(600);
    player->z = Fx(500);
    player->y = Fx(40);
    Mover* shooter = Shooter(100, 500, 40);
    Place(300, 500, RoleActor, 40, 200);  // in between, not hit
    // The player's body is 40 wide: its near face at 580.
    Expect({1, 572, 500, 50, nullptr, player.get(), 0}, TraceShot(shooter, 0, 0));
    // Aimed past the player.
    Expect({1, 100, 1016, 50, north, nullptr, 0}, TraceShot(shooter, 256, 0));
}

TEST_F(Square, LinesOfSightInOneRoomAreClear) {
    Mover* a = Shooter(100, 500, 40);
    Mover* b = Shooter(900, 100, 40);
    Mover* same = Shooter(100, 500, 40);
    EXPECT_EQ(LineBlocked(a, b), 0);
    EXPECT_EQ(LineBlocked(b, a), 0);
    // Two things at one spot: a line of no length.
    EXPECT_EQ(LineBlocked(a, same), 0);
}

// A room and, through a window in the wall at x = 512, a room with floor 60
// and ceiling 200.
class Window : public Traces {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        a = MakeRoom(0, 256);
        b = MakeRoom(60, 200);
        MakeWall(0, 0, 512, 0, a, nullptr);
        MakeWall(0, 1024, 512, 1024, nullptr, a);
        MakeWall(0, 0, 0, 1024, nullptr, a);
        MakeWall(512, 0, 1024, 0, b, nullptr);
        MakeWall(512, 1024, 1024, 1024, nullptr, b);
        farWall = MakeWall(1024, 0, 1024, 1024, b, nullptr);
        window = MakeWall(512, 0, 512, 1024, a, b);
        Start(100, 900);
    }
    Room *a = nullptr, *b = nullptr;
    Wall *window = nullptr, *farWall = nullptr;
};

TEST_F(Window, ShotsPassTheOpeningAndHitTheWallAroundIt) {
    struct Case {
        const char* name;
        int32_t pitch;
        double x, y;
        bool far;
    } cases[] = {
        {"below the sill", 0, 504, 50, false},
        {"through the window to the far wall", 20, 1016, 50 + 924 * std::sin(20 * 2 * Pi / 1024), true},
        {"above the lintel", 70, 504, 50 + 412 * std::sin(70 * 2 * Pi / 1024), false},
    };
    Mover* shooter = Shooter(100, 500, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double pull = 8 * std::sin(c.pitch * 2 * Pi / 1024);
        Expect({1, c.x, 500, c.y - pull, c.far ? farWall : window, nullptr, 0}, TraceShot(shooter, 0, c.pitch), 1.5);
    }
}

TEST_F(Window, ALineOfSightMayPassUpTo19UnitsBeyondTheOpening) {
    // a at x = 256, b at x = 768: the line crosses the window at the mean of
    // the two heights. The opening is 60..200.
    struct Case {
        const char* name;
        int32_t eyeA, heightB;
        int blocked;
    } cases[] = {
        {"through the middle", 100, 120, 0},
        {"19 below the sill", 12, 70, 0},
        {"20 below the sill", 10, 70, 1},
        {"19 above the lintel", 288, 150, 0},
        {"20 above the lintel", 290, 150, 1},
        {"rising but wholly below the sill", 10, 60, 1},
        {"falling but wholly above the lintel", 300, 200, 1},
    };
    Mover* from = Shooter(256, 500, 0);
    Mover* to = Shooter(768, 500, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        from->y = Fx(c.eyeA - 10);
        to->y = Fx(c.heightB);
        EXPECT_EQ(LineBlocked(from, to), c.blocked);
    }
}

class WallPortal : public Traces {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        BuildPortalPair();
        portal = map->SubMapAt(0).walls[3];
        beyond = map->SubMapAt(1).walls[2];
        Start(100, 100, 0);
    }
    Wall *portal = nullptr, *beyond = nullptr;
};

TEST_F(WallPortal, AShotCarriesOnInTheOtherSubMap) {
    Mover* shooter = Shooter(100, 256, 40);
    Expect({1, 1016, 256, 50, beyond, nullptr, 1}, TraceShot(shooter, 0, 0));
    EXPECT_EQ(CurrentBlockMap, &map->SubMapAt(0).blockMap);
    EXPECT_EQ(CurrentRooms, &map->SubMapAt(0).rooms);
}

TEST_F(WallPortal, AnActorBeyondThePortalIsHitThere) {
    player->x = Fx(100);
    player->z = Fx(256);
    Mover* there = Place(800, 256, RoleActor, 40, 200, 1);
    const int32_t eye = (player->y >> 16) + player->sprite->MaxHeight() / 4;
    Expect({1, 772, 256, double(eye), nullptr, there, 1}, TraceShot(player.get(), 0, 0), 0.6);
}

TEST_F(WallPortal, APortalToASubMapTheMapLacksIsAWall) {
    portal->flags = Wall::PortalMiddle | (5u << 8);
    Mover* shooter = Shooter(100, 256, 40);
    Expect({1, 504, 256, 50, portal, nullptr, 0}, TraceShot(shooter, 0, 0));
}

TEST_F(WallPortal, ThingsInDifferentSubMapsNeverSeeEachOther) {
    Mover* here = Shooter(400, 256, 40);
    Mover* there = Shooter(600, 256, 40, 1);
    Mover* alsoHere = Shooter(100, 256, 40);
    EXPECT_EQ(LineBlocked(here, there), 1);
    EXPECT_EQ(LineBlocked(here, alsoHere), 0);
}

class FloorBelow : public Traces {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        BuildFloorPortal();
        lowerEast = map->SubMapAt(1).walls[3];
        Start(450, 450, 0);
    }
    Wall* lowerEast = nullptr;
};

TEST_F(FloorBelow, AShotIntoTheFloorGoesOnBelow) {
    // Down at 45 degrees from 50 units up: through the floor at x = 171,
    // on to the east wall of the room below.
    Mover* shooter = Shooter(100, 256, 40);
    const int result = TraceShot(shooter, 0, 896);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(LastTrace.subMap, 1);
    EXPECT_EQ(LastTrace.hitWall, lowerEast);
    EXPECT_NEAR(Units(LastTrace.x), 504, 1.5);
    EXPECT_NEAR(Units(LastTrace.y), 50 - (412 - 8) * std::sqrt(0.5), 1.5);
}

// A corridor longer than a shot reaches.
class Corridor : public Traces {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        Room* r = MakeRoom(0, 256);
        Box(0, 0, 5000, 512, r);
        Start(4900, 400);
    }
};

TEST_F(Corridor, AShotThatMeetsNothingHitsNothing) {
    Mover* shooter = Shooter(100, 256, 40);
    EXPECT_EQ(TraceShot(shooter, 0, 0), 0);
    EXPECT_EQ(LastTrace.hitWall, nullptr);
    EXPECT_EQ(LastTrace.hitThing, nullptr);
    // The other way the wall is near.
    EXPECT_EQ(TraceShot(shooter, 512, 0), 1);
    EXPECT_NEAR(Units(LastTrace.x), 8, 0.05);
}

}  // namespace
