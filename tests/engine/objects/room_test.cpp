// Room messages, alerts, the room flash light and copies.
#include "objworld.h"

#include "engine/objects/roomeffect.h"
#include "engine/objects/walleffect.h"
#include "engine/objects/thing.h"

namespace {

class Rooms : public ObjWorld {
protected:
    Rooms() { MissionDone = 0; }
    int Send(Room* r, uint32_t m, int32_t p1 = 0) { return r->HandleMessage(m, p1, 0); }
};

// A listening thing for the alert tests.
class Listener : public Thing {
public:
    Listener(uint8_t role, uint8_t options) : Thing(RecordingBehaviour) {
        this->role = role;
        this->options = options;
    }
    void Link() override {}
    GameObj* Clone(uint32_t) const override { return nullptr; }
    // Like a real thing, it leaves its room when it goes.
    ~Listener() override {
        if (entered) entered->UnlinkThing(this);
    }
    void Enter(Room* r) {
        r->LinkThing(this);
        entered = r;
    }
    Room* entered = nullptr;
};

TEST_F(Rooms, LightCommandDirectAndFromAHook) {
    Room* r = AddRoom();
    r->light = 10;
    EXPECT_EQ(Send(r, CmdLight, -2), 1);
    EXPECT_EQ(r->light, 8);
    Send(r, CmdLight | HookBit, 5);
    EXPECT_EQ(r->light, 13);
    Send(r, CmdLight | Enter, 5);  // two bits match nothing
    EXPECT_EQ(r->light, 13);
    EXPECT_EQ(r->flags & Room::Entered, 0u);
}

TEST_F(Rooms, EnterAndLeave) {
    Room* exit = AddRoom();
    exit->flags = Room::ExitMission;
    Send(exit, Enter);
    EXPECT_EQ(exit->flags & Room::Entered, Room::Entered);
    EXPECT_EQ(MissionDone, 1);
    Send(exit, Leave);
    EXPECT_EQ(exit->flags & Room::Entered, 0u);

    MissionDone = 0;
    GameMode = 2;
    Send(exit, Enter);
    EXPECT_EQ(MissionDone, 0);  // edit mode never ends the mission
    EXPECT_EQ(GameObj::SendMessage(exit, Enter, 0, 0), 0);
    GameMode = 1;
}

TEST_F(Rooms, NoiseAlertsOncePerGameAndSkipsTheDeaf) {
    Room* a = AddRoom();
    Room* b = AddRoom();
    AddWall(a, b);
    BuildSndMap::Build();
    Listener awake(4, 0), deaf(4, 1), object(3, 0);
    awake.Enter(b);
    deaf.Enter(b);
    object.Enter(b);
    Send(a, Sound);
    EXPECT_EQ(awake.state & 2, 2);
    EXPECT_EQ(deaf.state & 2, 0);
    EXPECT_EQ(object.state & 2, 0);
    EXPECT_EQ(b->flags & Room::Alerted, Room::Alerted);

    // A listener that comes in after the alert is not woken by a second noise.
    Listener late(4, 0);
    late.Enter(a);
    Send(b, Sound);
    EXPECT_EQ(late.state & 2, 0);

    // The next game start clears the marks.
    rooms.StartGame();
    sndMaps.ClearAlerted();
    EXPECT_EQ(a->things.Count(), 0u);
    late.Enter(a);
    Send(b, Sound);
    EXPECT_EQ(late.state & 2, 2);
}

TEST_F(Rooms, EnterMakesANoiseWhenAsked) {
    Room* r = AddRoom();
    r->flags = Room::SoundOnEnter;
    Listener l(4, 0);
    l.Enter(r);
    Send(r, Enter);
    EXPECT_EQ(l.state & 2, 2);  // no sound map: the room alone
}

TEST_F(Rooms, FlashLightSequence) {
    Room* r = AddRoom();
    r->light = 0;
    r->AddEffect(new REFlashLight());
    Send(r, MapStart);
    std::vector<int> lights;
    FrameCounter = 0;  // as after a reset: the very first frame runs the effects too
    for (int i = 0; i < 18; ++i) {
        r->RunOncePerFrame();
        r->RunOncePerFrame();  // a second wall of the room in the same frame
        lights.push_back(r->light);
        ++FrameCounter;
    }
    EXPECT_EQ(lights, (std::vector<int>{6, 10, 10, 20, 20, 8, 8, -6, -6, -10, -10, -20, -20, -4, -4, 6, 6, 10}));
    Send(r, MapEnd);
    EXPECT_EQ(r->light, 0);
}

TEST_F(Rooms, TwoFlashLightsBothStartAndTheSecondWritesLast) {
    Room* r = AddRoom();
    r->light = 3;
    auto* slow = new REFlashLight();
    auto* fast = new REFlashLight();
    fast->setting = 0xF2;  // speed 2; the upper bits do not count
    r->AddEffect(slow);
    r->AddEffect(fast);
    Send(r, MapStart);
    EXPECT_EQ(fast->savedLight, 3);
    r->TickEffects();
    EXPECT_EQ(r->light, 3 + FlashLightTable[1]);
    GameMode = 2;
    r->TickEffects();
    EXPECT_EQ(r->light, 3 + FlashLightTable[1]);
    GameMode = 1;
    Send(r, MapEnd);
    EXPECT_EQ(r->light, 3);
}

TEST_F(Rooms, CopiesAndClones) {
    FakePicture* floor = AddPicture();
    Room src;
    src.floorTexture = floor;
    src.light = 4;
    src.floorHeight = -8;
    src.ceilingHeight = 90;
    src.flags = 0x40;
    std::unique_ptr<Room> plain(static_cast<Room*>(src.Clone(0)));
    EXPECT_EQ(plain->floorTexture, pictures.At(0));
    EXPECT_EQ(plain->ceilingHeight, 256);
    std::unique_ptr<Room> geo(static_cast<Room*>(src.Clone(0x22)));
    EXPECT_EQ(geo->floorHeight, -8);
    EXPECT_EQ(geo->light, 4);
    EXPECT_EQ(geo->flags, 0u);
    EXPECT_EQ(geo->floorTexture, nullptr);  // pictures are not copied
    std::unique_ptr<Room> all(static_cast<Room*>(src.Clone(0x23)));
    EXPECT_EQ(all->flags, 0x40u);
    Room other;
    other.CopyFrom(&src, 4);
    EXPECT_EQ(other.light, 0);
    EXPECT_TRUE(src.Uses(floor));
    EXPECT_FALSE(src.Uses(AddPicture()));
}

}  // namespace
