// Movement and collision on small compiled maps: free moves, walls along the
// axes and at 45 degrees with the slide, openings (steps, windows, doors,
// walls closed to actors), things by role, pick-ups, landing, portals into
// another sub-map, and the bounds of the move's lists.
#include <cmath>

#include "foundation/fixed.h"

#include "editcore/mapgen.h"
#include "editcore/moveworld.h"
#include "foundation/except.h"

namespace {

using namespace moveworld;

constexpr uint8_t RoleActor = Thing::Actor;
constexpr uint8_t RoleProjectile = Thing::Projectile;

// A closed square room 0..1024 with floor 0 and ceiling 256.
class SquareRoom : public MoveWorld {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        room = MakeRoom(0, 256);
        Box(0, 0, 1024, 1024, room);
        wallRight = (*CurrentWalls)[3];
        Start(100, 100);
    }
    Room* room = nullptr;
    Wall* wallRight = nullptr;
};

TEST_F(SquareRoom, FreeMovesFollowHeadingSpeedAndFrameTime) {
    struct Case {
        const char* name;
        int32_t heading, speed, frameTime;
        double dx, dz;
    } cases[] = {
        {"east at full speed", 0, 7, 100, 100, 0},
        {"north", 256, 7, 100, 0, 100},
        {"west at half speed", 512, 6, 100, -50, 0},
        {"south-east", 896, 7, 100, 70.71, -70.71},
        {"a slower tick", 0, 7, 50, 50, 0},
        {"speed 0 stays", 0, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mover* m = Place(500, 500, RoleActor);
        m->heading = c.heading;
        FrameTime = c.frameTime;
        EXPECT_EQ(BMapMoveActor(m, c.speed), 0);
        EXPECT_NEAR(Units(m->x), 500 + c.dx, 0.01);
        EXPECT_NEAR(Units(m->z), 500 + c.dz, 0.01);
        EXPECT_EQ(m->room, room);
        EXPECT_EQ(m->heading, c.heading);
        m->RemoveFromMap();
        delete m;
    }
}

TEST_F(SquareRoom, WallHitsByMoverKind) {
    // A mover 40 wide meets the wall at x = 1024 at x = 1004.
    struct Case {
        const char* name;
        uint8_t role;
        double startX;
        int result;
        double endX;
        int32_t heading;
    } cases[] = {
        {"an actor keeps its place and turns", RoleActor, 950, 1, 950, 266},
        {"a projectile ends a unit before the face", RoleProjectile, 950, 1, 1003, 266},
        {"a mover within a unit of the face stays", RoleActor, 1003.5, 1, 1003.5, 266},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mover* m = Place(c.startX, 500, c.role);
        m->y = Fx(30);
        EXPECT_EQ(BMapMove(m, 7), c.result);
        EXPECT_NEAR(Units(m->x), c.endX, 0.01);
        EXPECT_NEAR(Units(m->z), 500, 0.01);
        EXPECT_EQ(m->heading, c.heading);
        EXPECT_EQ(LastMove.hitWall, wallRight);
        EXPECT_EQ(LastMove.mirrorHeading, 512);
        m->RemoveFromMap();
        delete m;
    }
}

TEST_F(SquareRoom, SlideHeadingRules) {
    // The face along z has angle 256; the mover comes from its low-x side.
    struct Case {
        int32_t heading;
        int32_t slid;
    } cases[] = {
        {0, 266},    // exactly 256 off: the first rule
        {64, 266},   // toward the wall and north
        {960, 758},  // toward the wall and south: turned past the wall's direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Mover* m = Place(980, 500, RoleActor);
        m->heading = c.heading;
        EXPECT_EQ(BMapMoveActor(m, 7), 1);
        EXPECT_EQ(m->heading, c.slid);
        m->RemoveFromMap();
        delete m;
    }
}

TEST_F(SquareRoom, PlayerSlidesAlongAWallAndStaysInCorners) {
    // Straight into the wall and north: the player ends at the wall, further north.
    player->x = Fx(900);
    player->z = Fx(512);
    player->heading = 0;
    EXPECT_EQ(BMapMovePlayer(player.get(), Fx(1050), Fx(600), player->y, 0), 1);
    EXPECT_GT(Units(player->x), 1000);
    EXPECT_LT(Units(player->x), 1004);
    EXPECT_NEAR(Units(player->z), 600, 1.5);
    EXPECT_EQ(player->room, room);

    // Pushing into the corner tick after tick never leaves the room.
    player->heading = 128;
    for (int i = 0; i < 50; ++i) {
        const int32_t step = Fx(40);
        BMapMovePlayer(player.get(), player->x + step, player->z + step, player->y, 0);
        ASSERT_LE(Units(player->x), 1004.0);
        ASSERT_LE(Units(player->z), 1004.0);
    }
    EXPECT_GT(Units(player->x), 990);
    EXPECT_GT(Units(player->z), 990);
    EXPECT_EQ(player->room, room);
}

TEST_F(SquareRoom, AMoverOverlappingAWallCanWalkOut) {
    Mover* m = Place(1010, 500, RoleActor);  // its square reaches past the wall
    m->heading = 512;
    EXPECT_EQ(BMapMoveActor(m, 7), 0);
    EXPECT_NEAR(Units(m->x), 910, 0.01);
}

TEST_F(SquareRoom, FloorAndCeilingKeepTheCentre) {
    // A charge 10 high has its floor line at 5 units.
    struct Case {
        const char* name;
        double y, dy;
        int result;
        double endY;
        bool onGround;
    } cases[] = {
        {"falls freely", 50, -10, 0, 40, false},
        {"passes the floor line and is lifted", 20, -30, 1, 5, true},
        {"lands exactly on the line", 15, -10, 0, 5, true},
        {"meets the ceiling", 240, 20, 1, 251, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mover* m = Place(500, 500, 0, 10, 10);
        m->y = Fx(c.y);
        EXPECT_EQ(BMapMoveVertical(m, Fx(c.dy)), c.result);
        EXPECT_NEAR(Units(m->y), c.endY, 0.001);
        EXPECT_EQ(LastMove.onGround, c.onGround);
        m->RemoveFromMap();
        delete m;
    }
}

TEST_F(SquareRoom, ThingsBlockByRole) {
    struct Case {
        const char* name;
        uint8_t moverRole;
        uint8_t thingRole;
        int32_t thingKind;
        int result;
        bool thingHit;  // the thing got Hit
    } cases[] = {
        {"a plain decoration never blocks", RoleActor, 0, 0, 0, false},
        {"actors pass actors", RoleActor, RoleActor, -1, 0, false},
        {"an actor steps on a mine", RoleActor, RoleActor, 5, 2, true},
        {"an actor's shot ignores actors", RoleProjectile, RoleActor, -1, 0, false},
        {"a player's shot hits actors", RoleProjectile | Thing::PlayerSide, RoleActor, -1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mover* thing = Place(600, 500, c.thingRole);
        thing->kind = c.thingKind;
        Mover* m = Place(500, 500, c.moverRole);
        m->y = thing->y;
        const int r = c.moverRole & RoleProjectile ? BMapMove(m, 7) : BMapMoveActor(m, 7);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(LastMove.hitThing, c.result == 2 ? thing : nullptr);
        EXPECT_EQ(!thing->received.empty(), c.thingHit);
        if (c.thingHit) {
            EXPECT_EQ(thing->received[0].message, Hit);
            EXPECT_EQ(thing->received[0].p1, 100);
        }
        for (Mover* t : {m, thing}) {
            t->RemoveFromMap();
            delete t;
        }
    }
}

TEST_F(SquareRoom, ActorsAndTheirShotsHitThePlayer) {
    player->x = Fx(650);
    player->z = Fx(500);
    for (uint8_t role : {RoleActor, RoleProjectile}) {
        SCOPED_TRACE(int(role));
        Mover* m = Place(500, 500, role);
        m->y = player->y;
        EXPECT_EQ(role == RoleActor ? BMapMoveActor(m, 7) : BMapMove(m, 7), 2);
        EXPECT_EQ(LastMove.hitThing, player.get());
        m->RemoveFromMap();
        delete m;
    }
}

TEST_F(SquareRoom, ThePlayerMeetsThingsByRole) {
    struct Case {
        const char* name;
        uint8_t role;
        bool stops;
    } cases[] = {
        {"plain decoration", 0, false},
        {"pick-up on foot", 1, false},
        {"pick-up for the ship", 2, false},
        {"plain object", 3, true},
        {"actor", RoleActor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mover* t = Place(600, 500, c.role);
        player->x = Fx(500);
        player->z = Fx(500);
        player->heading = 0;
        BMapMovePlayer(player.get(), Fx(600), Fx(500), player->y, 10);
        EXPECT_EQ(Units(player->x) < 560, c.stops) << Units(player->x);
        t->RemoveFromMap();
        delete t;
    }
}

TEST_F(SquareRoom, PickUpsAreTakenOnce) {
    player->health = 50;
    Mover* pickUp = Place(600, 500, 1);
    pickUp->attr = 0;
    pickUp->level = 0;  // 10 points
    player->x = Fx(500);
    player->z = Fx(500);
    // Over it and back again: it is gone after the first pass.
    BMapMovePlayer(player.get(), Fx(700), Fx(500), player->y, 0);
    BMapMovePlayer(player.get(), Fx(500), Fx(500), player->y, 0);
    EXPECT_EQ(player->health, 60);
    ASSERT_EQ(pickUp->received.size(), 1u);
    EXPECT_EQ(pickUp->received[0].message, Hit);
    EXPECT_EQ(pickUp->received[0].p1, 10);
    EXPECT_FALSE(pickUp->InBlockMap());
}

TEST_F(SquareRoom, RammingAndShips) {
    Mover* actor = Place(600, 500, RoleActor);
    player->x = Fx(500);
    player->z = Fx(500);
    player->y = actor->y;
    // On foot (falling) nothing is rammed; in a ship (fall 0) both take 30.
    BMapMovePlayer(player.get(), Fx(600), Fx(500), player->y, 10);
    EXPECT_TRUE(actor->received.empty());
    player->x = Fx(500);
    player->health = 100;
    player->armor = 0;
    BMapMovePlayer(player.get(), Fx(600), Fx(500), player->y, 0);
    ASSERT_EQ(actor->received.size(), 1u);
    EXPECT_EQ(actor->received[0].p1, 30);
    EXPECT_EQ(player->health, 70);

    Mover* ship = Place(500, 800, 3);
    ship->kind = 7;
    player->x = Fx(500);
    player->z = Fx(700);
    BMapMovePlayer(player.get(), Fx(500), Fx(800), player->y, 0);
    EXPECT_EQ(ShipInReach, ship);
    EXPECT_TRUE(ship->received.empty());
}

TEST_F(SquareRoom, WalkThroughPassesWallsButKeepsTheFloor) {
    WalkThrough = 1;
    player->x = Fx(950);
    player->z = Fx(500);
    EXPECT_EQ(BMapMovePlayer(player.get(), Fx(1050), Fx(500), Fx(-50), 0), 1);
    EXPECT_NEAR(Units(player->x), 1050, 0.01);
    EXPECT_NEAR(Units(player->y), 38, 0.001);  // lifted to floor + half the body
}

TEST_F(SquareRoom, MessagesSentDuringAMoveComeAfterIt) {
    // The pick-up's handler moves another thing; the player's move is over
    // by then and its outcome stays readable.
    static Mover* other = nullptr;
    other = Place(950, 200, RoleActor);  // runs into the east wall
    Mover* pickUp = Place(600, 500, 1);
    pickUp->onMessage = [](Mover&, uint32_t) { BMapMoveActor(other, 7); };
    player->x = Fx(500);
    player->z = Fx(500);
    player->health = 50;
    BMapMovePlayer(player.get(), Fx(600), Fx(500), player->y, 0);
    EXPECT_EQ(player->health, 60);
    EXPECT_EQ(other->heading, 266);
    EXPECT_NEAR(Units(player->x), 600, 0.01);
    EXPECT_EQ(LastMove.hitWall, nullptr);
}

// Two rooms side by side, joined along x = 512: the left one low, the right
// one as the case sets it (a step, a window, a closed or open door, closed
// to actors).
class TwoRooms : public MoveWorld {
protected:
    void Make(int32_t floor, int32_t ceiling, uint32_t wallFlags = 0, uint32_t roomFlags = 0) {
        left = MakeRoom(0, 256);
        right = MakeRoom(floor, ceiling);
        right->flags |= roomFlags;
        MakeWall(0, 0, 512, 0, left, nullptr);
        MakeWall(0, 512, 512, 512, nullptr, left);
        MakeWall(0, 0, 0, 512, nullptr, left);
        MakeWall(512, 0, 1024, 0, right, nullptr);
        MakeWall(512, 512, 1024, 512, nullptr, right);
        MakeWall(1024, 0, 1024, 512, right, nullptr);
        between = MakeWall(512, 0, 512, 512, left, right, wallFlags);
        Start(100, 100);
    }
    Room *left = nullptr, *right = nullptr;
    Wall* between = nullptr;
};

TEST_F(TwoRooms, OpeningsByMover) {
    // Movers 60 high (centre 30 above the floor) start at x = 450 and head east.
    struct Case {
        const char* name;
        int32_t floor, ceiling;
        uint32_t wallFlags, roomFlags;
        uint8_t role;
        double y;
        bool passes;
    } cases[] = {
        {"a step of half the height", 30, 256, 0, 0, RoleActor, 30, true},
        {"a step one unit higher", 31, 256, 0, 0, RoleActor, 30, false},
        {"a window too low to pass", 20, 70, 0, 0, RoleActor, 30, false},
        {"a shot through the window", 20, 70, 0, 0, RoleProjectile, 40, true},
        {"a closed door", 0, 0, 0, 0, RoleActor, 30, false},
        {"an open door", 0, 128, 0, 0, RoleActor, 30, true},
        {"a wall closed to actors", 0, 256, Wall::NoMonsters, 0, RoleActor, 30, false},
        {"...passes anything else", 0, 256, Wall::NoMonsters, 0, 0, 30, true},
        {"a room closed to actors", 0, 256, 0, Room::NoMonsters, RoleActor, 30, false},
        {"...entered by anything else", 0, 256, 0, Room::NoMonsters, 0, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.floor, c.ceiling, c.wallFlags, c.roomFlags);
        Mover* m = c.role == RoleProjectile ? Place(450, 256, c.role, 10, 10) : Place(450, 256, c.role);
        m->y = Fx(c.y);
        const int r = c.role == RoleActor ? BMapMoveActor(m, 7) : BMapMove(m, 7);
        EXPECT_EQ(r == 0, c.passes);
        EXPECT_EQ(m->room, c.passes ? right : left);
        if (c.passes && c.role != RoleProjectile) {
            EXPECT_EQ(m->cellX, (550 - map->SubMapAt(0).blockMap.x0) / 256);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TwoRooms, ThePlayerClimbsAStepAndEntersTheRoom) {
    // The player's body is 76 high: a step of 38 is climbed, 39 is not.
    for (int32_t step : {38, 39}) {
        SCOPED_TRACE(step);
        Make(step, 256);
        player->x = Fx(450);
        player->z = Fx(256);
        BMapMovePlayer(player.get(), Fx(560), Fx(256), player->y, 10);
        if (step == 38) {
            EXPECT_EQ(player->room, right);
            EXPECT_NEAR(Units(player->y), 38 + 38, 0.001);
            EXPECT_TRUE(LastMove.onGround);
        } else {
            EXPECT_EQ(player->room, left);
            EXPECT_LT(Units(player->x), 492);
        }
        TearDown();
        SetUp();
    }
}

// A room with one corner cut off by a wall at 45 degrees from (1024, 512)
// to (512, 1024).
class CutCorner : public MoveWorld {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        room = MakeRoom(0, 256);
        MakeWall(0, 0, 1024, 0, room, nullptr);
        MakeWall(1024, 0, 1024, 512, room, nullptr);
        diagonal = MakeWall(1024, 512, 512, 1024, nullptr, room);
        MakeWall(0, 1024, 512, 1024, nullptr, room);
        MakeWall(0, 0, 0, 1024, nullptr, room);
        Start(100, 100);
    }
    // How far inside the diagonal (x + z = 1536) a point lies.
    static double Inside(const Thing& t) { return (1536 - Units(t.x) - Units(t.z)) / std::sqrt(2.0); }
    Room* room = nullptr;
    Wall* diagonal = nullptr;
};

TEST_F(CutCorner, AMoverRunningParallelToTheDiagonalMoves) {
    // Below the grown wall's box, heading along the wall: the path runs
    // parallel to one long face, which it can never cross.
    for (uint8_t role : {RoleActor, RoleProjectile}) {
        SCOPED_TRACE(int(role));
        Mover* m = Place(900, 450, role);
        m->heading = 384;
        m->y = Fx(30);
        EXPECT_EQ(role == RoleActor ? BMapMoveActor(m, 7) : BMapMove(m, 7), 0);
        EXPECT_NEAR(Units(m->x), 900 - 70.71, 0.05);
        EXPECT_NEAR(Units(m->z), 450 + 70.71, 0.05);
        m->RemoveFromMap();
        delete m;
    }
}

TEST_F(CutCorner, HittingTheDiagonal) {
    Mover* m = Place(700, 700, RoleProjectile);
    m->heading = 128;
    m->y = Fx(30);
    EXPECT_EQ(BMapMove(m, 7), 1);
    EXPECT_EQ(LastMove.hitWall, diagonal);
    // The grown wall's face lies 20 * sqrt(2) inside the wall; the shot ends
    // a unit before it.
    EXPECT_NEAR(Inside(*m), 20 * std::sqrt(2.0) + 1, 0.05);
    // It hit the face head on: turned back along it.
    EXPECT_EQ(LastMove.mirrorHeading, (2 * diagonal->angle - 128) & 1023);

    // The player pushing into it slides along it and stays inside.
    player->x = Fx(700);
    player->z = Fx(700);
    player->heading = 160;
    for (int i = 0; i < 20; ++i) {
        BMapMovePlayer(player.get(), player->x + (CosTable[160] * 40), player->z + (SinTable[160] * 40), player->y, 0);
        ASSERT_GE(Inside(*player), 20.0);
    }
    EXPECT_GT(Units(player->z), 780);
}

// Two sub-maps side by side, joined by a portal along x = 512.
class Portal : public MoveWorld {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        const PortalPair r = BuildPortalPair();
        a = r.a;
        b = r.b;
        Start(100, 100, 0);
    }
    Room *a = nullptr, *b = nullptr;
};

TEST_F(Portal, ThePlayerPassesIntoTheOtherSubMap) {
    player->x = Fx(450);
    player->z = Fx(256);
    EXPECT_EQ(BMapMovePlayer(player.get(), Fx(560), Fx(256), player->y, 0), 0);
    EXPECT_NEAR(Units(player->x), 560, 0.01);
    EXPECT_EQ(player->subMap, 1);
    EXPECT_EQ(map->CurrentIndex(), 1);
    EXPECT_EQ(player->room, b);
    EXPECT_EQ(CurrentRooms, &map->SubMapAt(1).rooms);
    // And back.
    EXPECT_EQ(BMapMovePlayer(player.get(), Fx(450), Fx(256), player->y, 0), 0);
    EXPECT_EQ(player->subMap, 0);
    EXPECT_EQ(player->room, a);
    EXPECT_EQ(CurrentRooms, &map->SubMapAt(0).rooms);
}

TEST_F(Portal, AnActorPassesIntoTheOtherSubMapsCells) {
    Mover* m = Place(450, 256, RoleActor);
    EXPECT_EQ(BMapMoveActor(m, 7), 0);
    EXPECT_EQ(m->subMap, 1);
    EXPECT_EQ(m->room, b);
    EXPECT_EQ(m->OwnBlockMap(), &map->SubMapAt(1).blockMap);
    EXPECT_TRUE(m->InBlockMap());
    // The selection stays that of the game.
    EXPECT_EQ(map->CurrentIndex(), 0);
    EXPECT_EQ(CurrentBlockMap, &map->SubMapAt(0).blockMap);
}

TEST_F(Portal, APortalBeyondWhatStopsThePlayerIsNotPassed) {
    Mover* block = Place(470, 256, 3);
    player->x = Fx(400);
    player->z = Fx(256);
    player->y = block->y;
    BMapMovePlayer(player.get(), Fx(560), Fx(256), player->y, 0);
    EXPECT_LT(Units(player->x), 411);
    EXPECT_EQ(player->subMap, 0);
    EXPECT_EQ(map->CurrentIndex(), 0);
    EXPECT_EQ(player->room, a);
}

TEST_F(Portal, APortalToASubMapTheMapLacksIsAWall) {
    map->SubMapAt(0).walls[3]->flags = Wall::PortalMiddle | (5u << 8);
    Mover* m = Place(450, 256, RoleActor);
    EXPECT_EQ(BMapMoveActor(m, 7), 1);
    EXPECT_EQ(m->subMap, 0);
    EXPECT_NEAR(Units(m->x), 450, 0.01);
}

// Two sub-maps stacked: the room of sub-map 0 looks through its floor into
// the room of sub-map 1 below it.
class FloorPortal : public MoveWorld {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        const StackedRooms r = BuildFloorPortal();
        upper = r.upper;
        lower = r.lower;
        Start(100, 100, 0);
    }
    Room *upper = nullptr, *lower = nullptr;
};

TEST_F(FloorPortal, AFallingThingPassesIntoTheSubMapBelow) {
    Mover* charge = Place(256, 256, 0, 10, 10);
    charge->y = Fx(5);
    EXPECT_EQ(BMapMoveVertical(charge, Fx(-10)), 0);
    EXPECT_EQ(charge->subMap, 1);
    EXPECT_EQ(charge->room, lower);
    EXPECT_EQ(charge->OwnBlockMap(), &map->SubMapAt(1).blockMap);
    EXPECT_TRUE(charge->InBlockMap());
    // The game's own sub-map stays current.
    EXPECT_EQ(map->CurrentIndex(), 0);
    EXPECT_EQ(CurrentRooms, &map->SubMapAt(0).rooms);
}

// Many thin rooms and many pick-ups on one path: the move's lists are
// bounded, the extra entries dropped and counted.
class Crowded : public MoveWorld {};

TEST_F(Crowded, ListsNeverOverrun) {
    std::vector<Room*> strips;
    for (int i = 0; i < 48; ++i) strips.push_back(MakeRoom(0, 256));
    for (int i = 0; i < 48; ++i) {
        const int32_t x0 = i * 5, x1 = x0 + 5;
        MakeWall(x0, 0, x1, 0, strips[i], nullptr);
        MakeWall(x0, 100, x1, 100, nullptr, strips[i]);
        MakeWall(x1, 0, x1, 100, strips[i], i + 1 < 48 ? strips[i + 1] : nullptr);
    }
    MakeWall(0, 0, 0, 100, nullptr, strips[0]);
    Start(2, 50);
    for (int i = 0; i < 15; ++i) {
        Mover* p = Place(10 + i * 10, 50, 1);
        p->attr = 14;  // a red key: taken without limit
    }
    const uint32_t before = MoveListOverflows;
    player->x = Fx(2);
    player->z = Fx(50);
    player->heading = 0;
    BMapMovePlayer(player.get(), Fx(200), Fx(50), player->y, 0);
    EXPECT_GT(MoveListOverflows, before);
    EXPECT_LT(Units(player->x), 240);
}

TEST_F(Crowded, TooManyWallsAroundOnePointPanic) {
    // A ring of 320 walls of radius 200: all of them around the centre.
    mapgen::Ring(320, 200);
    Start(0, 0);
    Mover* m = Place(0, 0, RoleActor, 10, 10);
    try {
        BMapMoveActor(m, 7);
        ADD_FAILURE() << "no panic";
    } catch (const panic& e) {
        EXPECT_EQ(e.why(), "Panic failed BMAP\\BMAP 82: BMap wCnt > 300");
    }
}

}  // namespace
