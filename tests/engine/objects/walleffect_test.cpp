// Wall effects through the wall: switches, explosions, animation, flash light
// and scrolling, the wall's message branches and the once-per-frame tick.
#include "objworld.h"

#include "engine/map/current.h"
#include "engine/objects/player.h"
#include "engine/objects/walleffect.h"

namespace {

// Fixture with one wall that has a room in front and its own middle picture. Tests hang effects on
// the wall, start them with MapStart, then alternate messages and drawn frames. CurrentPlayer
// points at a member here, so the destructor clears it before that member goes away.
class WallEffects : public ObjWorld {
protected:
    WallEffects() {
        wall = AddWall(AddRoom(), nullptr);
        original = AddPicture();
        wall->middle = original;
        CurrentPlayer = &player;
    }
    ~WallEffects() override { CurrentPlayer = nullptr; }
    // One drawn frame.
    void Frame() {
        // The counter must move first, because the wall ignores a second tick with the same value.
        ++FrameCounter;
        wall->TickEffects();
    }
    // Finds which frame of the picture the wall shows by comparing pointers; -1 means the middle
    // is something else.
    int Shown(const FakePicture* p) const {
        for (size_t i = 0; i < p->frames.size(); ++i)
            if (wall->middle == p->frames[i]) return static_cast<int>(i);
        return -1;
    }
    void Send(uint32_t m, int32_t p1 = 0) { wall->HandleMessage(m, p1, 0); }

    StdWall* wall;
    FakePicture* original;
    Player player;  // holds the keys switches ask for
};

TEST_F(WallEffects, SwitchKinds) {
    struct Case {
        uint8_t type;
        int keys;
        std::vector<int> afterEachOpen;  // frame shown one drawn frame after each Open
    };
    // The upper four bits of the type are a key number, not a mask. 0x30 gives 3, and a player
    // with keys 3, red and green, is still refused, though a mask test would let him through.
    const Case cases[] = {
        {WESwitch::Toggle, 0, {1, 0, 1}},
        {WESwitch::OneShot, 0, {1, 1, 1}},
        {WESwitch::Push, 0, {1, 1}},
        {WESwitch::Toggle | 0x10, 0, {0, 0}},       // needs red, has none
        {WESwitch::Toggle | 0x10, 1, {1, 0}},       // has red
        {WESwitch::Toggle | 0x30, 3, {0}},          // needs blue, has red and green
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        player.keys = static_cast<uint32_t>(c.keys);
        FakePicture* two = AddPicture(2);
        // Effects pile up on the wall, and a locked switch left from an earlier case would stop
        // Open before it reached the new one.
        wall->DeleteEffects();
        auto* sw = new WESwitch();
        sw->type = c.type;
        sw->SetTexture(two);
        wall->AddEffect(sw);
        Send(MapStart);
        EXPECT_EQ(Shown(two), 0);
        for (int expected : c.afterEachOpen) {
            Send(Open);
            // Open changes the switch's state; the picture is checked after the next tick.
            Frame();
            EXPECT_EQ(Shown(two), expected);
        }
    }
}

TEST_F(WallEffects, PushSwitchSpringsBackAfterTwentyFramesAndRestartsWhenOpenedAgain) {
    FakePicture* two = AddPicture(2);
    auto* sw = new WESwitch();
    // The type is left alone, and a new switch behaves as a push switch.
    sw->SetTexture(two);
    wall->AddEffect(sw);
    Send(MapStart);
    Send(Open);
    for (int i = 0; i < 20; ++i) {
        Frame();
        ASSERT_EQ(Shown(two), 1) << "frame " << i;
    }
    Frame();
    EXPECT_EQ(Shown(two), 0);

    Send(Open);
    for (int i = 0; i < 15; ++i) Frame();
    // Without the restart the switch would spring back on the 21st frame after the first Open,
    // which is the sixth pass of the loop below.
    Send(Open);  // restarts the count
    for (int i = 0; i < 20; ++i) {
        Frame();
        ASSERT_EQ(Shown(two), 1) << "frame " << i;
    }
    Frame();
    EXPECT_EQ(Shown(two), 0);
}

TEST_F(WallEffects, LockedOrKeyedSwitchStopsTheMessageThere) {
    FakePicture* two = AddPicture(2);
    auto* sw = new WESwitch();
    sw->type = WESwitch::OneShot;
    sw->SetTexture(two);
    auto* after = new WESwitch();
    after->type = WESwitch::Toggle;
    after->SetTexture(AddPicture(2));
    wall->AddEffect(sw);
    wall->AddEffect(after);
    Send(MapStart);
    Send(Open);
    EXPECT_EQ(after->state & WESwitch::FrameBit, 1);  // passed on the first time
    Send(Open);
    // Had the second Open got through, this toggle would have flipped back to 0.
    EXPECT_EQ(after->state & WESwitch::FrameBit, 1);  // locked: not passed on
    // The next game start unlocks it.
    Send(MapStart);
    EXPECT_EQ(sw->state, 0);
}

TEST_F(WallEffects, ExplodeSequence) {
    FakePicture* anim = AddPicture(4);
    HookOn(wall, Destroyed);
    auto* ex = new WEAnimateTex();
    ex->type = WEAnimateTex::Explode;
    ex->SetTexture(anim);
    wall->AddEffect(ex);
    Send(MapStart);
    EXPECT_EQ(Shown(anim), 0);
    Frame();
    EXPECT_EQ(Shown(anim), 0);  // not running yet
    // Damage adds up over hits. Two hits of 4 make 8 and leave the wall standing; the third makes
    // 12 and sets it off, with the sound played at once and not on the next frame.
    Send(Hit, 4);
    Send(Hit, 4);
    EXPECT_TRUE(sounds.mixed.empty());
    Frame();
    EXPECT_EQ(Shown(anim), 0);
    Send(Hit, 4);
    EXPECT_EQ(sounds.mixed, std::vector<int>{SndBigExplosion});
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        Frame();
        shown.push_back(Shown(anim));
    }
    // The explosion moves one picture per drawn frame and stays on the last one instead of
    // looping.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 3, 3, 3}));
    // The hook hears of the destruction once, with the wall as the parameter.
    EXPECT_EQ(Deliveries(), (std::vector<Delivery>{{HookBit | 1, reinterpret_cast<intptr_t>(wall)}}));
    // Further hits do nothing more.
    Send(Hit, 50);
    EXPECT_EQ(sounds.mixed.size(), 1u);
}

TEST_F(WallEffects, ExplodeDamageIsNotCutToAByte) {
    auto* ex = new WEAnimateTex();
    ex->type = WEAnimateTex::Explode;
    ex->SetTexture(AddPicture(2));
    wall->AddEffect(ex);
    Send(MapStart);
    // In a signed byte 200 would read as -56.
    Send(Hit, 200);  // as a signed byte this would heal the wall
    EXPECT_EQ(ex->running, 1);
    EXPECT_EQ(sounds.mixed.size(), 1u);
}

TEST_F(WallEffects, AnimationLoopsFourDrawnFramesPerPicture) {
    FakePicture* anim = AddPicture(3);
    auto* a = new WEAnimateTex();
    a->SetTexture(anim);
    wall->AddEffect(a);
    Send(MapStart);
    std::vector<int> shown;
    for (int i = 0; i < 14; ++i) {
        Frame();
        shown.push_back(Shown(anim));
    }
    // The picture changes on every fourth drawn frame, so frame n, counted from 1, shows (n / 4) %
    // 3. The first picture therefore gets three frames at the start, and frame 12 wraps back to
    // it.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0}));
    Send(MapEnd);
    EXPECT_EQ(Shown(anim), 0);
}

TEST_F(WallEffects, AFrameThePictureCannotGiveKeepsTheMiddle) {
    auto* sw = new WESwitch();
    // With no picture there is no frame to show, so opening the switch must leave the wall's own
    // middle in place instead of a null.
    sw->SetTexture(nullptr);
    wall->AddEffect(sw);
    Send(MapStart);
    Send(Open);
    Frame();
    EXPECT_EQ(wall->middle, original);
}

TEST_F(WallEffects, FlashAndScrollSequences) {
    wall->light = 7;
    wall->offsetX = 100;
    wall->offsetY = -3;
    wall->AddEffect(new WEFlashLight());
    wall->AddEffect(new WEScrollTex());
    Send(MapStart);
    std::vector<int> lights, xs;
    // 66 frames run past the wrap of both effects: the light repeats after 16 frames, the scroll
    // after 64.
    for (int i = 0; i < 66; ++i) {
        Frame();
        lights.push_back(wall->light - 7);
        xs.push_back(wall->offsetX - 100);
        ASSERT_EQ(wall->offsetY + 3, wall->offsetX - 100);
    }
    // frame k (k from 1) shows T[(k >> 1) & 7] after masking by 16.
    for (int i = 0; i < 66; ++i) {
        int k = (i + 1) & 15;
        ASSERT_EQ(lights[i], FlashLightTable[(k >> 1) & 7]) << i;
        // At i = 63 the offset is back at its start, and the run ends 2 past it. MapEnd therefore
        // has something to undo.
        ASSERT_EQ(xs[i], (i + 1) & 63) << i;
    }
    Send(MapEnd);
    EXPECT_EQ(wall->light, 7);
    EXPECT_EQ(wall->offsetX, 100);
    EXPECT_EQ(wall->offsetY, -3);
}

TEST_F(WallEffects, FlashLightRestoresTheLightItSaved) {
    wall->light = 5;
    wall->AddEffect(new WEFlashLight());
    Send(MapStart);
    Frame();
    // A light set while the effect runs is lost, because MapEnd writes back the value from before.
    wall->light = 99;
    Send(MapEnd);
    EXPECT_EQ(wall->light, 5);
}

TEST_F(WallEffects, TicksOncePerFrameAndNotInEditMode) {
    wall->AddEffect(new WEScrollTex());
    Send(MapStart);
    Frame();
    wall->TickEffects();  // another piece of the same wall in the same frame
    wall->TickEffects();
    EXPECT_EQ(wall->offsetX, 1);
    // Frame still advances the counter here, so it is the mode alone that holds the effect back.
    GameMode = 2;
    Frame();
    EXPECT_EQ(wall->offsetX, 1);
    GameMode = 1;
}

TEST_F(WallEffects, MessageBranchesFirstMatchWins) {
    FakePicture* two = AddPicture(2);
    auto* sw = new WESwitch();
    sw->type = WESwitch::Toggle;
    sw->SetTexture(two);
    auto* ex = new WEAnimateTex();
    ex->type = WEAnimateTex::Explode;
    ex->SetTexture(AddPicture(2));
    wall->AddEffect(sw);
    wall->AddEffect(ex);
    Send(MapStart);
    // The branches are tried in the order Open, Hit, MapStart, and one message takes one branch. A
    // damage of 50 would have set off the explosion if Hit had been handled too.
    Send(Open | Hit, 50);  // only the Open branch
    EXPECT_EQ(sw->state & 1, 1);
    EXPECT_EQ(ex->running, 0);
    Send(Hit | MapStart, 50);  // the Hit branch, no restart
    EXPECT_EQ(ex->running, 1);
    // A restart would have put the switch back to 0.
    EXPECT_EQ(sw->state & 1, 1);

    GameMode = 2;
    Send(MapStart);
    EXPECT_EQ(sw->state & 1, 1);  // not restarted in edit mode
    GameMode = 1;
    // StdWall answers 1 even to an empty message, where the plain Wall answers 0.
    EXPECT_EQ(StdWall::HandleMessage(wall, 0, 0, 0), 1);
}

TEST_F(WallEffects, ChainLinksStartsAndReportsUseOfEveryEffect) {
    FakePicture* first = AddPicture(2);
    FakePicture* second = AddPicture(2);
    Rec rec;
    rec.frame("WEAnimateTex", 1).u8(0).u16(IndexOfPicture(first));
    rec.frame("WESwitch", 2).u8(0).u16(IndexOfPicture(second));
    ibstream is(rec.bytes());
    wall->AddEffect(WallEffect::ReadPtr(is));
    wall->AddEffect(WallEffect::ReadPtr(is));
    // The effects were read with picture indices, so linking has to come before MapStart shows
    // their first frames.
    wall->Link();
    Send(MapStart);
    // Both effects write the same middle; the later one in the chain starts last, so its picture
    // is the one seen.
    EXPECT_EQ(Shown(second), 0);  // the second one was linked and started
    // Uses also finds a frame that is not on show at the moment, not just the picture that owns
    // it.
    EXPECT_TRUE(wall->Uses(second->frames[1]));
    EXPECT_TRUE(wall->Uses(first));
    EXPECT_FALSE(wall->Uses(AddPicture()));
}

}  // namespace
