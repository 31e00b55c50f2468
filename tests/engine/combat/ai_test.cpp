// The AI scheduler: which actors are examined in which frame, the facing and
// sight tests, waking and the sees-the-player bit.
#include <gtest/gtest.h>

#include "engine/combat/ai.h"
#include "support/actorworld.h"

namespace {

// An actor that records the first-sight argument of every tick it thinks.
class Probe : public AiAnim {
public:
    int Think(int32_t firstSight) override {
        thoughts.push_back(firstSight);
        return 0;
    }
    std::vector<int32_t> thoughts;
};

class AiTest : public actorworld::ActorWorld {
protected:
    // A probe at whole units, in the AI list, asleep unless told.
    Probe* AddProbe(int32_t x, int32_t z, int32_t heading, uint8_t options = 0) {
        Probe* p = AddThing<Probe>(x, z, 30);
        p->role = Thing::Actor;
        p->options = options;
        p->StartGame(0);
        p->heading = heading;
        AI::Add(p);
        return p;
    }
    void Frame(int32_t counter) {
        FrameCounter = counter;
        AI::Update();
    }
};

TEST_F(AiTest, FacesPlayerOverTheEighths) {
    struct Case {
        const char* name;
        int32_t heading, dx, dz;
        bool faces;
    };
    const Case cases[] = {
        {"east, ahead", 0, 10, 0, true},         {"east, abeam", 127, 0, 10, false},
        {"north-east, ahead", 128, 5, 5, true},  {"north-east, on the line", 200, 10, -10, false},
        {"north, ahead", 256, 0, 10, true},      {"north, behind", 300, 0, -10, false},
        {"north-west, ahead", 384, -5, 5, true}, {"north-west, on the line", 384, 7, 7, false},
        {"west, ahead", 512, -10, 0, true},      {"west, behind", 600, 10, 0, false},
        {"south-west, ahead", 640, -5, -5, true}, {"south-west, on the line", 640, -7, 7, false},
        {"south, ahead", 768, 0, -10, true},     {"south, abeam", 800, 10, 0, false},
        {"south-east, ahead", 896, 5, -5, true}, {"south-east, on the line", 1023, 7, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration a;
        a.heading = c.heading;
        a.x = player.x - (c.dx << 16);
        a.z = player.z - (c.dz << 16);
        EXPECT_EQ(AI::FacesPlayer(a), c.faces);
    }
}

TEST_F(AiTest, IsWithinSightByDistanceShiftAndRoomLight) {
    struct Case {
        const char* name;
        int32_t dx, dz, light, shift;
        bool seen;
    };
    // The distance estimate is max + min / 2; at shift 16 it counts whole
    // units, and the room light moves the limit of 32.
    const Case cases[] = {
        {"31 units in the dark", 31, 0, 0, 16, true},
        {"32 units in the dark", 32, 0, 0, 16, false},
        {"max 30 + min 20 / 2 = 40, light 9", -30, 20, 9, 16, true},
        {"the same, light 8", -30, 20, 8, 16, false},
        {"100 units, light 69", 0, 100, 69, 16, true},
        {"100 units, light 68", 0, 100, 68, 16, false},
        {"at shift 18 four units count one", 127, 0, 0, 18, true},
        {"at shift 18, 128 units", 128, 0, 0, 18, false},
        {"one spot", 0, 0, 0, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.room->light = c.light;
        DepthShift = c.shift;
        Decoration a;
        a.x = player.x - (c.dx << 16);
        a.z = player.z - (c.dz << 16);
        EXPECT_EQ(AI::IsWithinSight(a), c.seen);
    }
    // A player in no room is not seen.
    player.room = nullptr;
    Decoration a;
    a.x = player.x;
    EXPECT_FALSE(AI::IsWithinSight(a));
}

TEST_F(AiTest, SeventeenActorsOverSixteenFramesAreExaminedOnceEach) {
    // Deaf, in the light and with nothing between: each wakes on its first
    // examination, so the frame it wakes in shows when it was examined.
    player.room->light = 1000;
    std::vector<Probe*> actors;
    for (int i = 0; i < 17; ++i) actors.push_back(AddProbe(100 + i, 0, 512, AiAnim::Deaf));
    std::vector<int> wokeIn(17, -1);
    for (int f = 0; f < 16; ++f) {
        Frame(f);
        for (int i = 0; i < 17; ++i)
            if (wokeIn[size_t(i)] < 0 && (actors[size_t(i)]->state & AiAnim::Awake)) wokeIn[size_t(i)] = f;
    }
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wokeIn[size_t(i)], i & 15);
        Probe& p = *actors[size_t(i)];
        EXPECT_EQ(p.state & AiAnim::SeesPlayer, AiAnim::SeesPlayer);
        // Awake, it thinks every frame from the one it woke in, with first
        // sight only then.
        ASSERT_EQ(p.thoughts.size(), size_t(16 - (i & 15)));
        EXPECT_EQ(p.thoughts[0], 1);
        for (size_t t = 1; t < p.thoughts.size(); ++t) EXPECT_EQ(p.thoughts[t], 0);
    }
}

TEST_F(AiTest, WakingNeedsFacingUnlessDeafAndKeepsSightUpToDate) {
    player.room->light = 1000;
    // Index 0: examined in frames 0, 16, 32.
    Probe* hearing = AddProbe(100, 0, 512);  // faces away from the player (west)
    Probe* deaf = AddProbe(101, 0, 512, AiAnim::Deaf);
    Frame(0);
    Frame(1);
    EXPECT_FALSE(hearing->state & AiAnim::Awake);
    EXPECT_TRUE(deaf->state & AiAnim::Awake);
    // Facing the player it wakes at its next examination.
    hearing->heading = 0;
    Frame(16);
    EXPECT_TRUE(hearing->state & AiAnim::SeesPlayer);
    EXPECT_EQ(hearing->thoughts, (std::vector<int32_t>{1}));
    // Turned away it keeps thinking but loses sight at the next examination,
    // and sees anew (first sight 1) when it faces the player again.
    hearing->heading = 512;
    Frame(17);
    EXPECT_TRUE(hearing->state & AiAnim::SeesPlayer);
    Frame(32);
    EXPECT_FALSE(hearing->state & AiAnim::SeesPlayer);
    EXPECT_TRUE(hearing->state & AiAnim::Awake);
    hearing->heading = 0;
    Frame(48);
    EXPECT_EQ(hearing->thoughts, (std::vector<int32_t>{1, 0, 0, 1}));
}

TEST_F(AiTest, ActorsWithoutARoomOrPlayerDoNothing) {
    player.room->light = 1000;
    Probe* p = AddProbe(100, 0, 0, AiAnim::Deaf);
    p->state |= AiAnim::Awake;
    p->UnlinkFromRoom();
    Frame(0);
    EXPECT_TRUE(p->thoughts.empty());
    p->LinkToRoom(right);
    CurrentPlayer = nullptr;
    Frame(0);
    EXPECT_TRUE(p->thoughts.empty());
}

TEST_F(AiTest, AnActorOnThePlayersSpotSeesIt) {
    player.room->light = 1000;
    Probe* p = AddProbe(500, 0, 0, AiAnim::Deaf);
    p->x = player.x;
    p->z = player.z;
    p->y = player.y;
    Frame(0);
    EXPECT_TRUE(p->state & AiAnim::Awake);
}

TEST_F(AiTest, ActorsInAnotherSubMapNeverSeeThePlayer) {
    player.room->light = 1000;
    Probe* p = AddProbe(100, 0, 0, AiAnim::Deaf);
    player.subMap = 1;
    Frame(0);
    EXPECT_FALSE(p->state & AiAnim::Awake);
}

TEST_F(AiTest, TheListHoldsEachActorOnceAndForgetsDeletedOnes) {
    Probe* p = AddProbe(100, 0, 0);
    AI::Add(p);
    EXPECT_EQ(AI::List().Count(), 1u);
    map->SubMapAt(0).things.Detach(p, myShouldDelete::Delete);
    EXPECT_EQ(AI::List().Count(), 0u);
}

TEST_F(AiTest, UpdateTurnsTheMissileLockOverAndSetsTheClock) {
    Probe* p = AddProbe(100, 0, 0);
    MissileLock.current = p;
    GameClock = 1234;
    Frame(0);
    EXPECT_EQ(MissileLock.lock, p);
    EXPECT_EQ(MissileLock.current, nullptr);
    EXPECT_EQ(AiTime, 1234);
    AI::Clear();
    EXPECT_EQ(p->room, nullptr);
    EXPECT_FALSE(p->InBlockMap());
}

}  // namespace
