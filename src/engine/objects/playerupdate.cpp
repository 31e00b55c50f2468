// The player's game tick: walking, flying a ship and the free camera of the
// in-game edit mode, driven by the sampled keys and the joystick; weapon
// choice and firing; boarding and leaving the ship; the death sequence.
#include <algorithm>

#include "engine/audio/soundfx.h"
#include "engine/blockmap/move.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/game/input.h"
#include "engine/game/joystick.h"
#include "engine/map/current.h"
#include "engine/objects/player.h"
#include "engine/objects/playerlinks.h"
#include "engine/objects/room.h"
#include "engine/pictures/sprite.h"
#include "engine/render/camera.h"
#include "foundation/fixed.h"

namespace {

// PC scan codes of the game's keys.
enum Key : int {
    KeyOne = 0x02,    // 1..9, 0 are 0x02..0x0B
    KeyZero = 0x0B,
    KeyR = 0x13,
    KeyEnter = 0x1C,
    KeyCtrl = 0x1D,
    KeyA = 0x1E,
    KeyS = 0x1F,
    KeyD = 0x20,
    KeyF = 0x21,
    KeyShift = 0x2A,
    KeyZ = 0x2C,
    KeyX = 0x2D,
    KeyC = 0x2E,
    KeyV = 0x2F,
    KeyUp = 0x48,
    KeyPgUp = 0x49,
    KeyLeft = 0x4B,
    KeyRight = 0x4D,
    KeyDown = 0x50,
    KeyPgDn = 0x51,
};

constexpr int SoundShipCrash = 14;
constexpr int32_t ShipGunKind = 10;
constexpr int32_t TopSpeed = 31;
constexpr int32_t MaxThrottle = 252;
constexpr int32_t MaxFallSpeed = 35;
constexpr int32_t CrouchStep = 9;
// A key held this long (ms) moves in bigger steps.
constexpr int32_t LongPress = 500;

// KeyHeld counts how long a key has been down, so anything above zero is a held key.
bool Held(int key) { return KeyHeld[key] > 0; }

// step when the key is held, long when held over 500 ms; 0 when up.
int32_t KeyStep(int key, int32_t step, int32_t longStep) {
    const int32_t t = KeyHeld[key];
    return t <= 0 ? 0 : t > LongPress ? longStep : step;
}

// The joystick's reading when one is present.
JoyReading Stick() {
    JoyReading r;
    if (GameJoystick && GameJoystick->enabled) GameJoystick->Read(r);
    return r;
}

// Positions are worked out in 64 bits and brought back here, so a step past the 32-bit range stops
// at its end instead of wrapping to the other side.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The view pitch is held within -91..90 (as 0..1023).
int32_t ClampPitch(int32_t p) {
    // Negative pitches wrap first: -100 becomes 924 and is then held at 933, which is -91. On the
    // other side 95 is held at 90.
    p &= AngleMask;
    if (p >= 91 && p <= 512) return 90;
    if (p >= 513 && p <= 932) return 933;
    return p;
}

// A is deduced from the hook and from the values alike, so a value must have exactly the hook's
// parameter type or the call does not compile. An empty hook is skipped.
template <class... A>
void Show(void (*fn)(A...), A... v) {
    if (fn) fn(v...);
}

void Fire(int32_t kind) {
    if (kind >= 0 && ThePlayerShots.Fire) ThePlayerShots.Fire(kind);
}

}  // namespace

// Each hook looks up CurrentPlayer when it is called, so the player may be replaced without
// installing them again. Without a player nobody is dead and nothing is updated.
void InstallPlayerInputHooks() {
    TheGameInputHooks.PlayerIsDead = [] { return CurrentPlayer && CurrentPlayer->IsDead(); };
    TheGameInputHooks.PlayerUpdate = [](int32_t elapsed) {
        if (CurrentPlayer) CurrentPlayer->Update(elapsed);
    };
    TheGameInputHooks.PlayerUpdatePanel = [] {
        if (CurrentPlayer) CurrentPlayer->UpdatePanel();
    };
}

// True on the first call that finds the key down, then false until a call has seen it up. Hold
// times 0, 20, 40, 0, 15 give false, true, false, false, true, so the latch has to be polled while
// the key is up as well.
bool Player::PressLatch::Pressed(int32_t held) {
    if (held <= 0) {
        armed = true;
        return false;
    }
    if (!armed) return false;
    armed = false;
    return true;
}

// The order matters: ship is cleared before SetVehicle and UpdatePanel, which both choose by it,
// and StandingHeight is taken after SetVehicle has put the body back to BodyHeight, which
// crouching may have lowered.
void Player::StartLevel() {
    ArmedDetonator = nullptr;
    speed = 0;
    JumpCounter = 0;
    ship = nullptr;
    // Published afresh, whatever the camera showed before.
    TheCamera.viewComputedFor = -1;
    TheCamera.pitchComputedFor = INT64_MIN;
    UpdateCamera();
    SetVehicle();
    LookOffset = 0;
    UpdatePanel();
    FallSpeed = 10;
    StandingHeight = BodyHeightNow();
}

// Fits the body, and the panel in use, to whether ship is set; callers change ship first. A ship
// is twice as wide as the player on foot and starts at rest.
void Player::SetVehicle() {
    if (ship) {
        speed = 0;
        body_->width = 2 * BodyWidth;
        body_->height = BodyHeight;
        Show(ThePlayerPanel.UseShipPanel, true);
    } else {
        body_->width = BodyWidth;
        body_->height = BodyHeight;
        Show(ThePlayerPanel.UseShipPanel, false);
    }
}

void Player::UpdatePanel() {
    // Aboard, the ship's weapon set is shown in the throw weapon's displays, and the return keeps
    // the values on foot from overwriting them.
    if (ShipControls* s = ship ? Ship() : nullptr) {
        Show(ThePlayerPanel.ShowHealth, s->Energy());
        Show(ThePlayerPanel.ShowArmor, s->Shield());
        Show(ThePlayerPanel.ShowSpeed, speed);
        Show(ThePlayerPanel.ShowHeading, heading);
        Show(ThePlayerPanel.ShowFuel, s->Petrol());
        if (HeldWeapons* w = s->Weapons()) {
            Show(ThePlayerPanel.ShowThrowWeapon, w->GetKind(-1));
            Show(ThePlayerPanel.ShowThrowAmmo, w->GetAmmo(-1));
        }
        return;
    }
    Show(ThePlayerPanel.ShowHealth, health);
    Show(ThePlayerPanel.ShowArmor, armor);
    if (handWeapons) {
        Show(ThePlayerPanel.ShowWeapon, handWeapons->GetKind(-1));
        Show(ThePlayerPanel.ShowAmmo, handWeapons->GetAmmo(-1));
    }
    if (throwWeapons) {
        Show(ThePlayerPanel.ShowThrowWeapon, throwWeapons->GetKind(-1));
        Show(ThePlayerPanel.ShowThrowAmmo, throwWeapons->GetAmmo(-1));
    }
    Show(ThePlayerPanel.ShowKeys, keys);
}

int Player::Update(int32_t) {
    if (GameMode == 1) {
        if (ship)
            ShipUpdate();
        else
            WalkUpdate();
    } else if (GameMode == 2) {
        EditUpdate();
    }
    Show(ThePlayerPanel.ShowHeading, heading);
    return 0;
}

// Keys 1 to 7 give indexes 0 to 6 of the hand weapons, or of the ship's set when aboard; 8, 9 and
// 0 give throw weapons 0 to 2 and do nothing in a ship. With several keys of a group held, the
// last in scan code order wins: 2 and 5 together choose index 4.
void Player::SelectWeapons() {
    int hand = -1, thrown = -1;
    for (int k = KeyOne; k <= KeyZero; ++k) {
        if (!Held(k)) continue;
        if (k - KeyOne < 7)
            hand = k - KeyOne;
        else
            thrown = k - KeyOne - 7;
    }
    if (hand >= 0) {
        if (ShipControls* s = ship ? Ship() : nullptr) {
            if (HeldWeapons* w = s->Weapons()) {
                w->Select(hand);
                Show(ThePlayerPanel.ShowThrowWeapon, w->GetKind(-1));
                Show(ThePlayerPanel.ShowThrowAmmo, w->GetAmmo(-1));
            }
        } else if (!ship && handWeapons) {
            handWeapons->Select(hand);
            Show(ThePlayerPanel.ShowWeapon, handWeapons->GetKind(-1));
            Show(ThePlayerPanel.ShowAmmo, handWeapons->GetAmmo(-1));
        }
    }
    if (thrown >= 0 && !ship && throwWeapons) {
        throwWeapons->Select(thrown);
        Show(ThePlayerPanel.ShowThrowWeapon, throwWeapons->GetKind(-1));
        Show(ThePlayerPanel.ShowThrowAmmo, throwWeapons->GetAmmo(-1));
    }
}

// Called on every tick the trigger is down; the pace comes from the weapon, whose -1 is dropped by
// Fire. Aboard, the ammunition display shows the gun power.
void Player::FireHand() {
    if (ship) {
        ShipControls* s = Ship();
        if (!s) return;
        Fire(s->FireGun());
        Show(ThePlayerPanel.ShowAmmo, s->GunPower());
        return;
    }
    if (!handWeapons) return;
    Fire(handWeapons->Fire());
    Show(ThePlayerPanel.ShowAmmo, handWeapons->GetAmmo(-1));
}

void Player::FireThrow() {
    // An armed charge comes before any throw: this press sets it off instead of making a shot,
    // aboard a ship too. The time is noted as the throw weapon's last shot, so the explosion
    // counts as a throw just made.
    if (ArmedDetonator) {
        Decoration* charge = ArmedDetonator;
        if (ThePlayerShots.ExplodeCharge) ThePlayerShots.ExplodeCharge(*charge);
        GameObj::SendMessage(charge, Hit, 100, 0);
        ArmedDetonator = nullptr;
        if (throwWeapons) throwWeapons->SetLastShot(GameClock);
        return;
    }
    HeldWeapons* w = ship ? (Ship() ? Ship()->Weapons() : nullptr) : throwWeapons;
    if (!w) return;
    Fire(w->Fire());
    Show(ThePlayerPanel.ShowThrowAmmo, w->GetAmmo(-1));
}

// While it is flown, the ship is in neither the room nor the block map; the player's own position
// and body stand for it. LeaveShip puts it back into the world.
void Player::BoardShip() {
    if (!ShipInReach) return;
    ship = ShipInReach;
    ship->UnlinkFromRoom();
    ship->UnlinkFromBlockMap();
    SetVehicle();
    UpdatePanel();
}

void Player::LeaveShip() {
    // Leaving needs a full stop. The ship is set down at the player's position and linked while
    // the pointer is still held; only then is ship cleared, so that SetVehicle and UpdatePanel
    // switch to walking.
    if (!ship || speed != 0) return;
    ship->Place(x, z, y, subMap);
    ship->LinkToBlockMap();
    ship = nullptr;
    SetVehicle();
    UpdatePanel();
}

// Aboard, the ship's energy decides and the player's own health does not count. A ship without
// controls never counts as dead.
bool Player::IsDead() const {
    if (ship) {
        const ShipControls* s = Ship();
        return s && s->Energy() < 1;
    }
    return health < 1;
}

// One step of the fall: y drops by 6 whole units (16 fraction bits) and the view tips up by 15
// until it rests at 896, which is -128. From pitch 0 that takes nine steps, passing the -91 limit
// that ClampPitch sets in play.
void Player::DyingStep() {
    y = Saturate(int64_t(y) - 6 * 65536);
    pitch = (pitch - 15) & AngleMask;
    if (pitch >= 513 && pitch <= 895) pitch = 896;
}

// The input shared by walking and flying. Enter is handled before the number keys, so on the tick
// of boarding these already choose among the ship's weapons.
void Player::FirstKeys(const JoyReading& stick) {
    if (stick.button1) FireHand();
    if (stick.button2) FireThrow();
    // Boarding and leaving act once per press: a held key would otherwise
    // board and leave on alternate ticks.
    if (enter_.Pressed(KeyHeld[KeyEnter])) {
        if (ship)
            LeaveShip();
        else
            BoardShip();
    }
    // 64 is a sixteenth of a full turn of 1024, so four presses look sideways. The offset turns
    // the view without changing the heading.
    if (lookLeft_.Pressed(KeyHeld[KeyD])) LookOffset += 64;
    if (lookRight_.Pressed(KeyHeld[KeyF])) LookOffset -= 64;
    if (Held(KeyR)) LookOffset = 0;
    SelectWeapons();
}

void Player::WalkUpdate() {
    const JoyReading stick = Stick();
    FirstKeys(stick);
    if (Held(KeyCtrl)) FireHand();

    int32_t dPitch = KeyStep(KeyUp, 8, 12) - KeyStep(KeyDown, 8, 12);
    int32_t turn = KeyStep(KeyLeft, 8, 12) - KeyStep(KeyRight, 8, 12);
    int32_t dSpeed = KeyStep(KeyS, 16, 32) - KeyStep(KeyA, 16, 32);
    int32_t side = KeyStep(KeyX, 16, 32) - KeyStep(KeyZ, 16, 32);
    // The stick is scaled by the frame time, so it turns equally fast at any frame rate; the key
    // steps above are per tick.
    turn -= static_cast<int32_t>(int64_t(stick.x) * FrameTime / 54);
    dPitch -= static_cast<int32_t>(int64_t(stick.y) * FrameTime / 54);
    int32_t top = TopSpeed;
    if (Held(KeyShift)) {
        turn *= 2;
        dPitch *= 2;
        dSpeed *= 2;
        side *= 2;
        top *= 2;
    }
    LastTurn = turn;
    LastPitchChange = dPitch;

    pitch = ClampPitch(pitch + dPitch);
    heading = (heading + turn) & AngleMask;
    // With S held from rest the player moves at 16, then 25, then 31, since 7 is lost after each
    // move.
    speed = std::clamp(speed + dSpeed, -top, top);
    // Until they are restored below, heading and pitch hold the direction of the movement, not of
    // the view, so BMapMovePlayer finds the player facing the way it goes.
    const int32_t viewHeading = heading, viewPitch = pitch;

    int32_t amount;
    if (speed < 0) {
        heading = (heading + 512) & AngleMask;
        pitch = (-pitch) & AngleMask;
        amount = -speed;
    } else if (speed == 0) {
        // Side steps work only at speed 0, so a walking player must slow to rest first. They
        // bypass speed and its limit: Z goes left, X right, by 16 or 32, doubled with shift. With
        // neither key the amount is 0 and the player stays in place.
        if (side < 0) {
            heading = (heading + 256) & AngleMask;
            amount = -side;
        } else {
            heading = (heading - 256) & AngleMask;
            amount = side;
        }
    } else {
        amount = speed;
    }
    // At frame time 64 and speed 16 the scale is 1024, so the step is 8 times the cosine. The
    // 64-bit product leaves room for the table value.
    const int64_t scale = int64_t(FrameTime) * amount;
    const int32_t tx = Saturate(x + int64_t(CosTable[heading]) * scale / 128);
    const int32_t tz = Saturate(z + int64_t(SinTable[heading]) * scale / 128);
    int32_t ty = y;
    if (JumpCounter > 0) {
        FallSpeed = 0;
        // The rise follows the counter, capped at 15, so a jump slows towards its top. At frame
        // time 40 the counter starts at 18: four ticks rise at 15, then each a little less down to
        // 1, with no falling meanwhile.
        ty = Saturate(ty + (int64_t(std::min(JumpCounter, 15)) << 16) * FrameTime / 128);
        --JumpCounter;
    }
    // Any attempted step forgets the ship in reach before the move, so Enter cannot board one the
    // player has walked away from; standing still keeps it.
    if (tx != x || tz != z) ShipInReach = nullptr;
    BMapMovePlayer(this, tx, tz, ty, FallSpeed * FrameTime / 64);

    if (!LastMove.onGround) {
        // In the air the fall gains 2 per tick up to 35, but not while a jump still rises.
        // Stepping off an edge starts from the 20 set below, and the end of a jump from 0.
        if (JumpCounter == 0) FallSpeed = std::min(FallSpeed + 2, MaxFallSpeed);
    } else {
        // Counted in ticks so that a jump lasts about 720 ms at any frame rate. The test for a
        // frame time above 0 avoids a division by zero.
        if (Held(KeyV) && FrameTime > 0) JumpCounter = 720 / FrameTime;
        // The height moves by 9 per tick between half and full StandingHeight, and only on the
        // ground, so a crouch is kept through a jump.
        if (Held(KeyC))
            body_->height = std::max(body_->height - CrouchStep, StandingHeight / 2);
        else
            body_->height = std::min(body_->height + CrouchStep, StandingHeight);
        FallSpeed = 20;
    }
    speed = speed > 0 ? std::max(speed - 7, 0) : std::min(speed + 7, 0);
    heading = viewHeading;
    pitch = viewPitch;

    // Hurts only within 120 units of the floor, so a high jump escapes it. Frame time 40 costs 2
    // on every eighth frame; a slow 96 costs 3 on every fourth, keeping the loss per second
    // roughly alike.
    if (room && (room->flags & Room::Pain) && (y >> 16) - room->floorHeight < 120) {
        if (FrameTime <= 80) {
            if ((FrameCounter & 7) == 0) TakeHit(FrameTime / 16);
        } else if ((FrameCounter & 3) == 0) {
            TakeHit(FrameTime / 32);
        }
    }
    UpdateCamera();
}

void Player::ShipUpdate() {
    const JoyReading stick = Stick();
    FirstKeys(stick);
    if (Held(KeyCtrl)) Fire(ShipGunKind);

    int32_t dPitch = KeyStep(KeyUp, 8, 16) - KeyStep(KeyDown, 8, 16);
    int32_t turn = KeyStep(KeyLeft, 8, 16) - KeyStep(KeyRight, 8, 16);
    turn -= static_cast<int32_t>(int64_t(stick.x) * FrameTime / 44);
    dPitch -= static_cast<int32_t>(int64_t(stick.y) * FrameTime / 44);
    pitch = ClampPitch(pitch + dPitch);
    heading = (heading + turn) & AngleMask;

    // Unlike walking, the throttle stays where it is set and never goes below 0, so S must be
    // countered with A to stop, which LeaveShip requires.
    speed = std::clamp(speed + KeyStep(KeyS, 16, 32) - KeyStep(KeyA, 16, 32), 0, MaxThrottle);
    Show(ThePlayerPanel.ShowSpeed, speed);

    // A quarter of the throttle is the speed: 252 moves at 63, about twice the walking limit of
    // 31.
    const int64_t step = int64_t(speed >> 2) * FrameTime;
    const int32_t tx = Saturate(x + int64_t(CosTable[heading]) * step / 128);
    const int32_t tz = Saturate(z + int64_t(SinTable[heading]) * step / 128);
    // A positive pitch leads down. The height comes from the same step as x and z, whose length
    // the pitch does not shorten.
    const int32_t ty = Saturate(y - int64_t(SinTable[pitch]) * step / 128);
    if (tx != x || tz != z) ShipInReach = nullptr;
    // The ship is given no fall, so it hovers at rest. A true result is treated as a crash: the
    // sound comes on each such tick, the damage on every eighth frame, 2 at frame time 40.
    if (BMapMovePlayer(this, tx, tz, ty, 0)) {
        MixSound(SoundShipCrash);
        if ((FrameCounter & 7) == 0)
            if (ShipControls* s = Ship()) s->TakeDamage(FrameTime / 16);
    }
    UpdateCamera();
}

// Moves by fixed steps per tick, whatever the frame time. Enter switches falling on and off, so
// the camera can float, and shares its latch with boarding in FirstKeys.
void Player::EditUpdate() {
    const JoyReading stick = Stick();
    heading = (heading - 2 * stick.x) & AngleMask;
    pitch = ClampPitch(pitch - 2 * stick.y);
    int32_t forward = 0, side = 0, turn = 0, dPitch = 0;
    if (stick.button1) forward += 32;
    if (stick.button2) forward -= 32;
    if (enter_.Pressed(KeyHeld[KeyEnter])) FallSpeed = FallSpeed ? 0 : 10;

    const bool ctrl = Held(KeyCtrl);
    if (Held(KeyUp)) forward += 32;
    if (Held(KeyDown)) forward -= 32;
    // Ctrl turns the left and right keys into side steps, and the page keys then do nothing.
    if (ctrl) {
        if (Held(KeyLeft)) side += 32;
        if (Held(KeyRight)) side -= 32;
    } else {
        if (Held(KeyLeft)) turn += 16;
        if (Held(KeyRight)) turn -= 16;
        if (Held(KeyPgUp)) dPitch += 16;
        if (Held(KeyPgDn)) dPitch -= 16;
    }
    if (Held(KeyShift)) {
        forward *= 2;
        side *= 2;
        turn *= 2;
        dPitch *= 2;
    }
    heading = (heading + turn) & AngleMask;
    pitch = ClampPitch(pitch + dPitch);

    const int32_t left = (heading + 256) & AngleMask;
    const int32_t tx = Saturate(x + int64_t(CosTable[heading]) * forward + int64_t(CosTable[left]) * side);
    const int32_t tz = Saturate(z + int64_t(SinTable[heading]) * forward + int64_t(SinTable[left]) * side);
    // Side steps keep the height; looking up or down while moving climbs or
    // sinks.
    const int32_t ty = Saturate(y - int64_t(SinTable[pitch]) * forward);
    // As in WalkUpdate, heading and pitch face the movement during the call. The target was worked
    // out before the flip, so the step itself is unchanged.
    if (forward < 0) {
        const int32_t h = heading, p = pitch;
        heading = (heading + 512) & AngleMask;
        pitch = (-pitch) & AngleMask;
        BMapMovePlayer(this, tx, tz, ty, FallSpeed);
        heading = h;
        pitch = p;
    } else {
        BMapMovePlayer(this, tx, tz, ty, FallSpeed);
    }
    UpdateCamera();
}
