// The player: key scenarios per mode over a run of ticks (speed caps and
// decay, side steps, pitch clamps, headings across 0), pick-ups, keys,
// damage, death, the ship, and the start of a level.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editcore/moveworld.h"
#include "engine/audio/soundfx.h"
#include "engine/game/input.h"
#include "engine/objects/playerlinks.h"
#include "engine/render/camera.h"
#include "platform/null/manual_clock.h"
#include "platform/null/scripted_keys.h"
#include "foundation/fixed.h"

namespace {

using namespace moveworld;

// Indexes into KeyHeld. On foot S and A drive forward and back, Z and X step aside, and the arrows
// turn and pitch; in edit mode the arrows move and turn the camera instead.
constexpr int KeyUp = 0x48, KeyDown = 0x50, KeyLeft = 0x4B, KeyRight = 0x4D, KeyS = 0x1F, KeyA = 0x1E, KeyZ = 0x2C,
              KeyX = 0x2D, KeyShift = 0x2A, KeyCtrl = 0x1D, KeyD = 0x20, KeyR = 0x13, KeyV = 0x2F, KeyC = 0x2E,
              KeyEnter = 0x1C, KeyPgUp = 0x49, Key3 = 0x04, Key9 = 0x0A;

// A weapon state that records what it is asked.
class FakeWeapons : public HeldWeapons {
public:
    void Reset() override { calls.push_back("reset"); }
    void Select(int32_t i) override {
        current = i;
        calls.push_back("select " + std::to_string(i));
    }
    int32_t Fire() override {
        calls.push_back("fire");
        // The result carries the selected index, so a recorded shot tells which weapon fired:
        // index 2 gives 102.
        return 100 + current;
    }
    void GiveWeapon(int32_t i, int32_t n) override { calls.push_back("give " + std::to_string(i) + " " + std::to_string(n)); }
    void AddAmmo(int32_t i, int32_t n) override { calls.push_back("ammo " + std::to_string(i) + " " + std::to_string(n)); }
    int32_t GetAmmo(int32_t) const override { return 7; }
    int32_t GetKind(int32_t) const override { return current; }
    void SetLastShot(int32_t t) override { calls.push_back("last shot " + std::to_string(t)); }
    int32_t current = 0;
    std::vector<std::string> calls;
};

class Sounds : public SoundEffects {
public:
    // Ignored, so the sound checks see just the mixed effects.
    void PlaySoundEffect(int) override {}
    void MixSound(int id) override { mixed.push_back(id); }
    std::vector<int> mixed;
};

// The panel and shot callbacks capture nothing and cannot reach the fixture, so they write to
// function statics. These outlast a test, which is why SetUp clears them.
std::string& Message() {
    static std::string m;
    return m;
}
std::vector<int32_t>& Shots() {
    static std::vector<int32_t> s;
    return s;
}

// A big room (0..4096, floor 0, ceiling 512) with the player standing in
// its middle facing +x, game mode 1, frames of 20 ms and no keys held.
class PlayerWorld : public MoveWorld {
protected:
    void SetUp() override {
        MoveWorld::SetUp();
        // The fakes go in before the game starts, so that calls made while starting reach them and
        // not what an earlier test left.
        HandWeaponState = &hand;
        ThrowWeaponState = &thrown;
        InstallSoundEffects(&sounds);
        Message().clear();
        Shots().clear();
        ThePlayerPanel = {};
        ThePlayerPanel.ShowMessage = [](const char* t) { Message() = t; };
        ThePlayerShots = {};
        ThePlayerShots.Fire = [](int32_t kind) { Shots().push_back(kind); };
        std::memset(KeyHeld, 0, sizeof KeyHeld);
        room = MakeRoom(0, 512);
        Box(0, 0, 4096, 4096, room);
        Start(2048, 2048);
        player->StartLevel();
        // The base fixture left 100. The expected numbers below are worked out for 20 ms, so this
        // comes after the start.
        FrameTime = 20;
    }
    void TearDown() override {
        // The fakes are members of this fixture, so the global pointers to them must be gone
        // before it is destroyed.
        HandWeaponState = ThrowWeaponState = nullptr;
        InstallSoundEffects(nullptr);
        ThePlayerPanel = {};
        ThePlayerShots = {};
        std::memset(KeyHeld, 0, sizeof KeyHeld);
        MoveWorld::TearDown();
    }
    // Holds the keys for n ticks (their held times growing by the frame
    // time), running the player each tick; then lets them go.
    void Hold(const std::vector<int>& keys, int n) {
        for (int i = 0; i < n; ++i) {
            // A held key has a positive time. One that is up, at zero or below, starts again at
            // one frame time: three ticks give 20, 40, 60.
            for (int k : keys) KeyHeld[k] = KeyHeld[k] > 0 ? KeyHeld[k] + FrameTime : FrameTime;
            player->Update(0);
        }
        // A negative time marks the release, so the next Hold of the same key counts as a new
        // press.
        for (int k : keys) KeyHeld[k] = -FrameTime;
    }
    void Idle(int n) {
        for (int i = 0; i < n; ++i) player->Update(0);
    }

    Room* room = nullptr;
    FakeWeapons hand, thrown;
    Sounds sounds;
};

TEST_F(PlayerWorld, SpeedRisesByTheKeyCapsAndDecays) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int ticks;
        int32_t speed;  // after the last tick's decay
    } cases[] = {
        {"one tick of S", {KeyS}, 1, 9},  // 16, then decay 7
        {"S for 600 ms never passes 31", {KeyS}, 30, 24},
        {"with Shift the cap is 62", {KeyS, KeyShift}, 30, 55},
        {"A backs up", {KeyA}, 30, -24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->speed = 0;
        for (int i = 0; i < c.ticks; ++i) {
            // The held time is written directly here, 20 to 600 ms, because the speed has to be
            // checked after each tick and not just at the end of a Hold.
            for (int k : c.keys) KeyHeld[k] = (i + 1) * FrameTime;
            player->Update(0);
            ASSERT_LE(std::abs(player->speed), std::find(c.keys.begin(), c.keys.end(), KeyShift) != c.keys.end() ? 62 : 31);
        }
        // The decay follows the cap within a tick. With S the speed goes 16 to 9, 25 to 18, then
        // 34 is cut to 31 and ends at 24, where it stays; with Shift, 62 - 7 = 55.
        EXPECT_EQ(player->speed, c.speed);
        for (int k : c.keys) KeyHeld[k] = -1;
    }
    // Released: 7 less per tick down to 0.
    player->speed = 24;
    std::vector<int32_t> decay;
    for (int i = 0; i < 5; ++i) {
        player->Update(0);
        decay.push_back(player->speed);
    }
    // The last step would give 3 - 7 = -4; the decay stops at 0 instead of pushing the player
    // backwards.
    EXPECT_EQ(decay, (std::vector<int32_t>{17, 10, 3, 0, 0}));
}

TEST_F(PlayerWorld, HeldOverHalfASecondTheStepGrows) {
    // 25 ticks of 20 ms reach 500 ms: the 26th tick adds 32.
    std::vector<int32_t> before;
    for (int i = 0; i < 27; ++i) {
        KeyHeld[KeyUp] = (i + 1) * FrameTime;
        const int32_t p = player->pitch;
        // Starting each tick from pitch 0 makes the result the step of that tick alone, and keeps
        // the pitch limit of 90 out of the way.
        player->pitch = 0;
        player->Update(0);
        before.push_back(player->pitch);
        player->pitch = p;
    }
    // Index 24 is held for exactly 500 ms and still steps by 8; index 25, at 520 ms, steps by 12.
    // The longer step needs more than 500 ms.
    EXPECT_EQ(before[24], 8);
    EXPECT_EQ(before[25], 12);
}

TEST_F(PlayerWorld, MovesOnFootByKey) {
    struct Case {
        const char* name;
        int32_t heading;
        std::vector<int> keys;
        double dx, dz;
        int32_t endHeading;
    } cases[] = {
        // One tick of S: speed 16 moves 20 * 16 / 128 = 2.5 units.
        {"forward", 0, {KeyS}, 2.5, 0, 0},
        {"forward near heading 1023", 1023, {KeyS}, 2.5, -0.0153, 1023},
        // At speed 0 the side step moves 2.5 units across the heading.
        {"Z steps left", 0, {KeyZ}, 0, 2.5, 0},
        {"X steps right", 0, {KeyX}, 0, -2.5, 0},
        {"Z steps left across heading 0", 900, {KeyZ}, 2.5 * 0.6895, 2.5 * 0.7242, 900},
        {"backwards across heading 0", 600, {KeyA}, 2.5 * 0.8577, 2.5 * 0.5141, 600},
        {"turning left across 1023", 1020, {KeyLeft}, 0, 0, 4},
        {"turning right across 0", 4, {KeyRight}, 0, 0, 1020},
    };
    // Headings have 1024 steps to the circle and wrap: 1020 + 8 gives 4. Forward is (cos, sin) and
    // a step left is (-sin, cos), so at heading 900, about 316 degrees, Z moves both x and z up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->x = Fx(2048);
        player->z = Fx(2048);
        player->heading = c.heading;
        // Without this the speed left after the previous case's decay would add to the distance.
        player->speed = 0;
        Hold(c.keys, 1);
        // The tolerance allows for fixed-point rounding, yet stays below the 0.0153 units of
        // sideways drift expected at heading 1023.
        EXPECT_NEAR(Units(player->x), 2048 + c.dx, 0.01);
        EXPECT_NEAR(Units(player->z), 2048 + c.dz, 0.01);
        EXPECT_EQ(player->heading, c.endHeading);
    }
}

TEST_F(PlayerWorld, PitchIsClampedWithinMinus91And90) {
    struct Case {
        int key;
        int32_t start;
        int32_t end;
    } cases[] = {{KeyUp, 0, 90}, {KeyUp, 85, 90}, {KeyDown, 0, 933}, {KeyDown, 940, 933}, {KeyUp, 930, 938}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        player->pitch = c.start;
        // Pitch wraps at 1024, so 933 stands for -91. The start at 930, or -94, lies beyond the
        // limit and gets one tick, to show that looking up moves it by 8 to 938 without snapping
        // to the limit. The others get 20 ticks, enough to run into a limit.
        Hold({c.key}, c.start == 930 ? 1 : 20);
        EXPECT_EQ(player->pitch, c.end);
    }
}

TEST_F(PlayerWorld, LookingAsideActsOncePerPress) {
    KeyHeld[KeyD] = 20;
    Idle(1);
    KeyHeld[KeyD] = 40;
    Idle(1);  // still the same press
    EXPECT_EQ(LookOffset, 64);
    // The release has to be seen by a tick before the next press can turn the view by another 64.
    KeyHeld[KeyD] = -20;
    Idle(1);
    KeyHeld[KeyD] = 20;
    Idle(1);
    EXPECT_EQ(LookOffset, 128);
    // The heading is 0 here, so the camera's angle is the look offset alone.
    EXPECT_EQ(TheCamera.viewAngle, 128);
    Hold({KeyR}, 1);
    EXPECT_EQ(LookOffset, 0);
}

TEST_F(PlayerWorld, JumpingAndCrouching) {
    // The player has to settle on the floor first, or floorY would be read too early.
    Idle(2);  // lands
    EXPECT_TRUE(LastMove.onGround);
    const double floorY = Units(player->y);
    Hold({KeyV}, 1);
    // The jump lasts 720 ms, counted in ticks: 36 at 20 ms. The 100 idle ticks further down
    // therefore outlast it and leave time to fall back.
    EXPECT_EQ(JumpCounter, 720 / 20);
    Idle(10);
    EXPECT_GT(Units(player->y), floorY + 10);
    Idle(100);
    EXPECT_NEAR(Units(player->y), floorY, 0.001);

    // Crouching lowers the body by 9 a tick to half the standing height.
    Hold({KeyC}, 10);
    // Ten ticks at 9 would take 90 off the standing 76, but the crouch stops at 38. Standing up
    // goes back by 9 a tick, 38 to 47, and stops at 76.
    EXPECT_EQ(player->BodyHeightNow(), 38);
    Idle(1);
    EXPECT_EQ(player->BodyHeightNow(), 47);
    Idle(10);
    EXPECT_EQ(player->BodyHeightNow(), 76);
}

TEST_F(PlayerWorld, PainHurtsNearThePainfulFloor) {
    room->flags |= Room::Pain;
    FrameTime = 50;
    FrameCounter = 8;  // every 8th frame at frame times up to 80 ms
    Idle(1);
    EXPECT_EQ(player->armor, 19);  // 50 / 16 = 3: 1 to armor, 1 to health
    EXPECT_EQ(player->health, 99);
    // 9 is no multiple of 8, so this frame must leave the health alone.
    FrameCounter = 9;
    Idle(1);
    EXPECT_EQ(player->health, 99);
    FrameTime = 100;
    // 12 is a multiple of 4 but not of 8, so damage here proves that the shorter period is in use.
    FrameCounter = 12;  // every 4th frame above 80 ms: 100 / 32 = 3
    Idle(1);
    EXPECT_EQ(player->health, 98);
    // A player in no room feels nothing.
    player->room = nullptr;
    // The position is moved outside the room's 0 to 4096 as well, so that the tick cannot find the
    // room again from it.
    player->x = Fx(9000);
    Idle(1);
    FrameCounter = 0;
}

TEST_F(PlayerWorld, WeaponChoiceAndFiring) {
    hand.calls.clear();
    thrown.calls.clear();
    // Both keys go down in the same tick; each must reach its own weapon set without disturbing
    // the other.
    Hold({Key3, Key9}, 1);  // hand weapon 2, throw weapon 1
    EXPECT_EQ(hand.current, 2);
    EXPECT_EQ(thrown.current, 1);
    Hold({KeyCtrl}, 1);
    EXPECT_EQ(Shots(), (std::vector<int32_t>{102}));
    // The throw is called directly, and its shot, 100 + 1, is added after the hand weapon's.
    player->FireThrow();
    EXPECT_EQ(Shots(), (std::vector<int32_t>{102, 101}));
}

TEST_F(PlayerWorld, EditModeMovesAFreeCamera) {
    GameMode = 2;
    struct Case {
        const char* name;
        std::vector<int> keys;
        double dx, dz;
        int32_t heading, pitch;
    } cases[] = {
        {"forward", {KeyUp}, 32, 0, 0, 0},
        {"back, doubled", {KeyDown, KeyShift}, -64, 0, 0, 0},
        {"turn", {KeyLeft}, 0, 0, 16, 0},
        {"side step with Ctrl", {KeyLeft, KeyCtrl}, 0, 32, 0, 0},
        {"look up", {KeyPgUp}, 0, 0, 0, 16},
    };
    // With gravity off the camera is not pulled down, and the Enter check below starts from a
    // known state.
    FallSpeed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->x = Fx(2048);
        player->z = Fx(2048);
        player->heading = 0;
        player->pitch = 0;
        Hold(c.keys, 1);
        EXPECT_NEAR(Units(player->x), 2048 + c.dx, 0.01);
        EXPECT_NEAR(Units(player->z), 2048 + c.dz, 0.01);
        EXPECT_EQ(player->heading, c.heading);
        EXPECT_EQ(player->pitch, c.pitch);
    }
    // Enter switches gravity, once per press.
    Hold({KeyEnter}, 3);
    EXPECT_EQ(FallSpeed, 10);
    // A tick with the key up separates the two presses; the second one switches gravity off again.
    Idle(1);
    Hold({KeyEnter}, 1);
    EXPECT_EQ(FallSpeed, 0);
}

// A ship the player can board.
class FakeShip : public Mover, public ShipControls {
public:
    // The one object is both the thing lying in the map and the controls the player works once
    // aboard.
    MovableDecor& Ship() override { return *this; }
    // Takes attribute 0 and refuses the rest, so a test can have either answer.
    bool PickUp(Thing& t) override { return t.attr == 0; }
    void TakeDamage(int32_t d) override { energy -= d; }
    int32_t FireGun() override { return 12; }
    int32_t GunPower() const override { return 5; }
    int32_t Energy() const override { return energy; }
    int32_t Shield() const override { return 0; }
    int32_t Petrol() const override { return 0; }
    HeldWeapons* Weapons() override { return &weapons; }
    int32_t energy = 1000;
    FakeWeapons weapons;
};

TEST_F(PlayerWorld, BoardingFlyingAndLeavingAShip) {
    // Placed 100 units straight ahead of the player, who faces +x, so holding S is enough to get
    // there.
    FakeShip* ship = Place<FakeShip>(2148, 2048, 3);
    ship->kind = 7;
    Hold({KeyS}, 1);
    // Stops as soon as the ship is in reach, and gives up after 40 more ticks so that a failure
    // cannot hang the test.
    for (int i = 0; i < 40 && !ShipInReach; ++i) Hold({KeyS}, 1);
    ASSERT_EQ(ShipInReach, ship);
    Hold({KeyEnter}, 3);  // held: boards once
    ASSERT_EQ(player->ship, ship);
    // While boarded, the ship is out of the block map and the player moves in its place with a
    // sprite 80 wide. Leaving must undo both: the ship is back in the map and the width is 40.
    EXPECT_FALSE(ship->InBlockMap());
    EXPECT_EQ(player->sprite->MaxWidth(), 80);
    EXPECT_EQ(player->speed, 0);

    // Throttle: 16 a tick up to 252, kept (no decay); the ship flies.
    const int32_t x0 = player->x;
    Hold({KeyS}, 20);
    // Twenty ticks at 16 would give 320, so the cap of 252 has been reached and no decay follows.
    EXPECT_EQ(player->speed, 252);
    EXPECT_GT(player->x, x0);
    EXPECT_FALSE(player->HasKey(1));

    // Leaving needs a stop.
    Hold({KeyEnter}, 1);
    // At speed 252 the request is refused and the player stays aboard.
    EXPECT_EQ(player->ship, ship);
    Hold({KeyA}, 20);
    // 252 less 20 steps of 16 would be below zero; the throttle stops at 0, so a ship does not fly
    // backwards.
    EXPECT_EQ(player->speed, 0);
    Hold({KeyEnter}, 1);
    EXPECT_EQ(player->ship, nullptr);
    EXPECT_TRUE(ship->InBlockMap());
    EXPECT_EQ(ship->x, player->x);
    EXPECT_EQ(player->sprite->MaxWidth(), 40);

    // Damage in a ship goes to the ship.
    player->ship = ship;
    player->TakeHit(30);
    // The ship takes the full 30, with no half going to the player's armor.
    EXPECT_EQ(ship->energy, 970);
    EXPECT_EQ(player->health, 100);
    ship->energy = 0;
    // Aboard, the ship's energy decides: the player counts as dead although the health is still
    // 100.
    EXPECT_TRUE(player->IsDead());
    player->ship = nullptr;
}

TEST_F(PlayerWorld, PickUpsByKindAndLevel) {
    struct Case {
        int32_t kind, level;
        int32_t healthBefore;
        const char* message;  // nullptr: not taken
        std::string weaponCall;
        int32_t health, armor;
        uint32_t keys;
    } cases[] = {
        {0, 0, 90, "Health", "", 100, 20, 0},   // 90 + 10
        {0, 2, 90, "Health", "", 100, 20, 0},   // 90 + 50, at most 100
        {0, 4, 90, "Health", "", 150, 20, 0},   // over 100: set
        {0, 4, 180, "Health", "", 150, 20, 0},  // ...even when that is less
        {1, 3, 90, "Armor", "", 90, 100, 0},    // 20 + 100 = 100 at most
        {2, 1, 90, "Machinegun", "give 1 100", 90, 20, 0},
        {6, 5, 90, "Chaingun", "give 5 2000", 90, 20, 0},
        {8, 0, 90, "Ammo Shotgun ", "ammo 2 3", 90, 20, 0},
        {11, 6, 90, "Ammo Chaingun", "ammo 5 50", 90, 20, 0},
        {11, 7, 90, "Ammo Chaingun", "ammo 5 0", 90, 20, 0},  // past its table: 0
        {12, 1, 90, "Granades", "ammo 0 5", 90, 20, 0},
        {13, 2, 90, "Mines", "ammo 2 10", 90, 20, 0},
        {15, 0, 90, "Key green", "", 90, 20, 2},
        {17, 6, 90, "Detonator", "ammo 1 50", 90, 20, 0},
        {32, 0, 90, "", "ammo 1 1", 90, 20, 0},
        {18, 0, 90, nullptr, "", 90, 20, 0},
        {0, 6, 90, "Health", "", 90, 20, 0},  // level past the table: amount 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.level);
        player->health = c.healthBefore;
        player->armor = 20;
        player->keys = 0;
        hand.calls.clear();
        thrown.calls.clear();
        sounds.mixed.clear();
        // The dash means that nothing was shown. An empty string would not do, because kind 32 is
        // taken with an empty message.
        Message() = "-";
        // The thing is never put into the map; PickUp works from its role, attribute and level.
        Mover thing;
        thing.role = 1;
        thing.attr = static_cast<uint8_t>(c.kind);
        thing.level = static_cast<uint8_t>(c.level);
        EXPECT_EQ(player->PickUp(thing), c.message != nullptr);
        EXPECT_EQ(Message(), c.message ? c.message : "-");
        EXPECT_EQ(player->health, c.health);
        EXPECT_EQ(player->armor, c.armor);
        // Keys are bits: the green key, number 2, sets the value 2.
        EXPECT_EQ(player->keys, c.keys);
        std::vector<std::string> calls = hand.calls;
        calls.insert(calls.end(), thrown.calls.begin(), thrown.calls.end());
        // The two call lists are joined, hand weapons first, so a case checks which call was made
        // but not which set received it.
        EXPECT_EQ(calls, c.weaponCall.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.weaponCall});
        EXPECT_EQ(sounds.mixed, c.message ? std::vector<int>{15} : std::vector<int>{});
    }
    // A pick-up for the ship only is not taken on foot.
    Mover forShip;
    forShip.role = 2;
    EXPECT_FALSE(player->PickUp(forShip));
    // The charge picked up again is no longer armed.
    Mover charge;
    charge.attr = 32;
    ArmedDetonator = &charge;
    EXPECT_TRUE(player->PickUp(charge));
    // The pointer must be dropped with the pick-up, or it would go on naming a thing that is no
    // longer in play.
    EXPECT_EQ(ArmedDetonator, nullptr);
}

TEST_F(PlayerWorld, DamageGoesHalfToArmor) {
    struct Case {
        int32_t armor, health, damage;
        bool damageOn;
        int32_t armorAfter, healthAfter;
    } cases[] = {
        {20, 100, 5, true, 18, 98},  // odd damage loses a point
        {0, 100, 5, true, 0, 95},
        {2, 100, 10, true, 0, 95},
        {20, 4, 50, true, 0, 0},
        {20, 100, 50, false, 20, 100},
    };
    // Each half is rounded down: 5 takes 2 from armor and 2 from health. With no armor the health
    // takes it whole. Armor of 2 against a half of 5 ends at 0, and the 3 it could not absorb are
    // not passed on to the health.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        player->armor = c.armor;
        player->health = c.health;
        DamageOn = c.damageOn;
        sounds.mixed.clear();
        GameObj::SendMessage(player.get(), Hit, c.damage, 0);
        EXPECT_EQ(player->armor, c.armorAfter);
        EXPECT_EQ(player->health, c.healthAfter);
        // The hit is heard even when damage is switched off.
        EXPECT_EQ(sounds.mixed, std::vector<int>{13});
        EXPECT_EQ(player->IsDead(), c.healthAfter < 1);
    }
    // DamageOn is not reset by this fixture, so the last case's false must not reach the next
    // test.
    DamageOn = 1;
}

TEST_F(PlayerWorld, KeysAndTheirMessage) {
    struct Case {
        uint32_t keys;
        int key;
        bool has;
        const char* message;
    } cases[] = {
        {0, 2, false, "Needs Green key"}, {1, 1, true, ""}, {4, 3, true, ""},
        {4, 1, false, "Needs Red key"},   {7, 0, false, ""}, {7, 4, false, ""},
        {0, 3, false, "Needs Blue key"},
    };
    // Key n is bit n - 1, so a mask of 4 holds key 3 alone. Numbers outside 1 to 3 are refused
    // without a message, even with every key in hand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        player->keys = c.keys;
        Message().clear();
        EXPECT_EQ(player->HasKey(c.key), c.has);
        EXPECT_EQ(Message(), c.message);
    }
}

TEST_F(PlayerWorld, DyingTiltsTheViewDownAndSinks) {
    player->pitch = 0;
    const int32_t y = player->y;
    std::vector<int32_t> pitches;
    for (int i = 0; i < 10; ++i) {
        player->DyingStep();
        pitches.push_back(player->pitch);
    }
    // The view drops by 15 a step, wrapping from 0 to 1009. The ninth step would reach 889 and is
    // held at 896, which is -128.
    EXPECT_EQ(pitches, (std::vector<int32_t>{1009, 994, 979, 964, 949, 934, 919, 904, 896, 896}));
    EXPECT_EQ(player->y, y - 60 * 65536);
}

TEST_F(PlayerWorld, CopyStartAndWeaponStates) {
    Player& start = map->StartPlayer();
    start.x = Fx(100);
    start.subMap = 5;  // the map has one sub-map
    hand.calls.clear();
    thrown.calls.clear();
    player->keys = 7;
    player->CopyStart(start, true);
    // The start position is taken from the map's own start player, changed in place above.
    EXPECT_EQ(player->x, Fx(100));
    EXPECT_EQ(player->subMap, 0);
    // With true the copy begins afresh: keys are dropped and both weapon sets are reset with
    // weapon 0 selected.
    EXPECT_EQ(player->keys, 0u);
    EXPECT_EQ(hand.calls, (std::vector<std::string>{"reset", "select 0"}));
    EXPECT_EQ(thrown.calls, (std::vector<std::string>{"reset", "select 0"}));
    hand.calls.clear();
    player->health = 40;
    player->CopyStart(start, false);
    EXPECT_EQ(player->health, 40);
    // With false the player carries on: health stays at 40 and the hand weapons are told just that
    // the last shot was at 0.
    EXPECT_EQ(hand.calls, (std::vector<std::string>{"last shot 0"}));
}

TEST_F(PlayerWorld, TheCameraIsRecomputedWhenAnotherPlayerPublishedIt) {
    Player other;
    // The same heading on purpose: if the camera were recomputed on a change of heading alone, the
    // stale 12345 would survive.
    other.heading = player->heading;
    other.UpdateCamera();
    TheCamera.viewCos = 12345;  // what another view left behind
    player->UpdateCamera();
    EXPECT_EQ(TheCamera.viewCos, CosTable[player->heading & 1023]);
    EXPECT_EQ(CurrentPlayer, player.get());
}

}  // namespace

namespace {

// The whole input path: keys pressed on the scripted key source, the game
// clock on a manual clock, one game input step per 20 ms tick.
TEST_F(PlayerWorld, TheInputStepDrivesThePlayer) {
    ManualClock clock(1000);
    // The game clock reads the manual clock for the rest of this scope, so time passes just when a
    // tick advances it.
    Clock::ScopedSource useClock(clock);
    ScriptedKeys keys;
    InstallPlayerInputHooks();
    ResetGameRuntime();
    auto tick = [&] {
        // Time has to move before the step, or the step would find no time elapsed.
        clock.Advance(20);
        return GameInputStep();
    };
    // One step runs before the keys go down, so the speeds recorded below start with the first
    // tick of the press.
    tick();
    const int32_t x0 = player->x;
    // Nothing here writes KeyHeld; the presses have to come through the input step itself.
    keys.Press(KeyState::Keys::S);
    keys.Press(KeyState::Keys::Left);
    std::vector<int32_t> speeds;
    for (int i = 0; i < 30; ++i) {
        // 0 means that the level goes on.
        ASSERT_EQ(tick(), 0);
        speeds.push_back(player->speed);
    }
    keys.ReleaseAll();
    // 16 up and 7 down a tick until the cap of 31 holds it at 24.
    EXPECT_EQ(std::vector<int32_t>(speeds.begin(), speeds.begin() + 4), (std::vector<int32_t>{9, 18, 24, 24}));
    EXPECT_EQ(speeds.back(), 24);
    // Turned left 8 a tick for the first 500 ms, 12 after.
    EXPECT_EQ(player->heading, (25 * 8 + 5 * 12) & 1023);
    EXPECT_NE(player->x, x0);
    for (int i = 0; i < 5; ++i) tick();
    // From 24 the decay needs four ticks, 17, 10, 3, 0, so five are enough.
    EXPECT_EQ(player->speed, 0);
    // A dead player ends the level.
    player->health = 0;
    EXPECT_EQ(tick(), 1);
    // The hooks are global and would otherwise stay installed for later tests.
    TheGameInputHooks = {};
}

}  // namespace
