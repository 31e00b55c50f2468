/*
 * Builds, stores and places the player, and applies pick-ups, key tests and damage to it. A map's
 * start record reaches the live player through CopyStart; StartGame then finds the room before it
 * fits the height, and UpdateCamera publishes the eye. Changes to health, armor, keys and
 * ammunition are reported through the hooks of ThePlayerPanel. The look offset, the armed
 * detonator and the weapon states are globals, so they are shared by all players rather than held
 * per object.
 */
#include "engine/objects/player.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/audio/soundfx.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/objects/playerlinks.h"
#include "engine/objects/room.h"
#include "engine/pictures/sprite.h"
#include "engine/map/bsptree.h"
#include "engine/render/camera.h"
#include "foundation/fixed.h"

WR_STREAMABLE_IMPL(Player, 1);

int32_t LookOffset = 0;
Decoration* ArmedDetonator = nullptr;
int32_t JumpCounter = 0;
int32_t FallSpeed = 10;
int32_t StandingHeight = Player::BodyHeight;
int32_t LastTurn = 0;
int32_t LastPitchChange = 0;
HeldWeapons* HandWeaponState = nullptr;
HeldWeapons* ThrowWeaponState = nullptr;
PlayerShotHooks ThePlayerShots;
PlayerPanelHooks ThePlayerPanel;

namespace {

// GameObj::BuildTable calls its table entry without a null test, so a class that draws nothing
// still needs a function here.
void DrawsNothing(GameObj*, void*) {}

// Sound ids of the player's events.
constexpr int SoundPlayerHit = 13;
constexpr int SoundPickUp = 15;

template <class... A>
void Show(void (*fn)(A...), A... v) {
    if (fn) fn(v...);
}

// The player's pitch is held within -91..90 (as 0..1023); a file may hold
// any value the position dialog stored, but not an absurd one.
constexpr int32_t MaxStoredPitch = 1023;

}  // namespace

const GameObjBehaviour Player::Table{&DrawsNothing, &Player::HandleMessage};

Player::Player() : Player(Table) {}

Player::Player(const GameObjBehaviour& behaviour) : MovableDecor(behaviour) {
    Init();
    NewBody();
}

Player::~Player() {
    // A destroyed player must not stay published. The sprite pointer is cleared because body_ is
    // freed before the base destructor runs, which would otherwise see a dangling pointer.
    if (CurrentPlayer == this) CurrentPlayer = nullptr;
    sprite = nullptr;
}

// body_ owns the sprite and the inherited pointer only borrows it. The pointer moves to the new
// body before the assignment frees the old one.
void Player::NewBody() {
    auto b = std::make_unique<Sprite>();
    b->width = BodyWidth;
    b->height = BodyHeight;
    sprite = b.get();
    body_ = std::move(b);
}

GameObj* Player::Clone(uint32_t flags) const { return CloneInto(new Player(Behaviour()), flags); }

void Player::CopyFrom(const GameObj* source, int part) {
    MovableDecor::CopyFrom(source, part);
    sprite = body_.get();  // the body is the player's own, never shared
}

void Player::Init() {
    x = y = z = 0;
    heading = 0;
    pitch = 0;
    subMap = 0;
    ship = nullptr;
    speed = 0;
    // This is a global, so building or cloning any player also ends the live player's look aside.
    LookOffset = 0;
    role |= PlayerSide;
    handWeapons = HandWeaponState;
    throwWeapons = ThrowWeaponState;
}

void Player::Read(ibstream& is, uint8_t version) {
    ibstream::Reading r(is, "Player");
    // Everything is read into locals and checked before the first field changes, so a refused
    // record leaves the player as it was.
    const int32_t px = is.ReadS32();
    const int32_t py = is.ReadS32();
    const int32_t pz = is.ReadS32();
    const int32_t ph = is.ReadS32();
    const int32_t pp = is.ReadS32();
    // A version 0 record ends after the pitch: state then keeps its present value.
    uint8_t st = state, at = 0, op = 0, sm = 0;
    if (version >= 1) {
        st = is.ReadU8();
        is.ReadU8();  // the role: always the player's
        at = is.ReadU8();
        op = is.ReadU8();
        sm = is.ReadU8();
    }
    if (sm >= 8) is.Fail("Bad sub-map reading Player");
    if (pp < -MaxStoredPitch || pp > MaxStoredPitch) is.Fail("Bad pitch reading Player");
    x = px;
    y = py;
    z = pz;
    heading = ph;
    pitch = pp;
    state = st;
    role = PlayerSide;
    attr = at;
    options = op;
    subMap = sm;
    NewBody();
}

// The order and widths must match the version 1 branch of Read. The role byte is written although
// Read discards it, since it holds the place of the bytes after it.
void Player::Write(obstream& os) {
    os.WriteS32(x);
    os.WriteS32(y);
    os.WriteS32(z);
    os.WriteS32(heading);
    os.WriteS32(pitch);
    os.WriteU8(state);
    os.WriteU8(role);
    os.WriteU8(attr);
    os.WriteU8(options);
    os.WriteU8(subMap);
}

void Player::Link() { FitHeight(); }

void Player::CopyStart(const Player& start, bool fresh) {
    x = start.x;
    z = start.z;
    y = start.y;
    heading = start.heading;
    pitch = start.pitch;
    subMap = CurrentMap && start.subMap >= SubMapCount() ? 0 : start.subMap;
    keys = 0;
    // Init copied these pointers when the player was built; if the weapon states did not exist
    // yet, they are picked up here.
    if (!handWeapons) handWeapons = HandWeaponState;
    if (!throwWeapons) throwWeapons = ThrowWeaponState;
    if (fresh) {
        health = 100;
        armor = 20;
        for (HeldWeapons* w : {handWeapons, throwWeapons})
            if (w) {
                w->Reset();
                w->Select(0);
            }
    } else {
        for (HeldWeapons* w : {handWeapons, throwWeapons})
            if (w) w->SetLastShot(0);
    }
}

int32_t Player::BodyHeightNow() const { return sprite ? sprite->height : BodyHeight; }

void Player::SetPosition(int32_t px, int32_t py, int32_t pz, int32_t h, int32_t p, int32_t sub) {
    x = IntToFixed(px);
    y = IntToFixed(py);
    z = IntToFixed(pz);
    // The mask also wraps negative angles: -10 becomes 1014.
    heading = h & AngleMask;
    pitch = p & AngleMask;
    subMap = static_cast<uint8_t>(std::clamp<int32_t>(sub, 0, SubMapCount() - 1));
    UpdateCamera();
}

void Player::UpdateCamera() {
    // This test must come before CurrentPlayer is assigned, or the change of player would go
    // unnoticed and the camera would keep values derived for the other one.
    if (CurrentPlayer != this) {
        TheCamera.viewComputedFor = -1;
        TheCamera.pitchComputedFor = INT64_MIN;
    }
    CurrentPlayer = this;
    // 0x4000 is a quarter in 16.16, so a body 76 high puts the eye 19 units above y. The product
    // is formed in 64 bits to keep it from overflowing.
    const int32_t eye = static_cast<int32_t>(static_cast<int64_t>(y) + static_cast<int64_t>(BodyHeightNow()) * 0x4000);
    const auto view = static_cast<int32_t>(static_cast<uint32_t>(heading) + static_cast<uint32_t>(LookOffset));
    SetCamera(TheCamera, x, z, eye, view, pitch);
}

// ---------------------------------------------------------------- game

void Player::StartGame(int32_t subMapIndex) {
    // An index of 0 or below keeps the sub-map that CopyStart took from the start player.
    if (subMapIndex > 0) subMap = static_cast<uint8_t>(subMapIndex);
    if (!CurrentMap || subMap >= SubMapCount()) subMap = 0;
    FindRoom();
    // The stored height is dropped: y goes far down first, and FitHeight then works with the room
    // just found.
    y = -10000 * 65536;
    FitHeight();
}

void Player::EndGame() { room = nullptr; }

Room* Player::FindRoom() {
    BSPTree* tree = ListsOfSubMap(subMap).tree;
    if (!tree) tree = CurrentBSPTree;
    // The shift rounds down, also below zero: half a unit left of the origin gives -1, not 0.
    // Without a tree the room becomes null.
    room = tree ? tree->Locate(x >> 16, z >> 16) : nullptr;
    return room;
}

// Null both on foot and for a ship without these controls, so callers test the result even when
// ship is set.
ShipControls* Player::Ship() const { return dynamic_cast<ShipControls*>(ship); }

int32_t Player::PickUpAmount(int32_t kind, int32_t level) {
    static constexpr int32_t Vitals[] = {10, 25, 50, 100, 150, 200};
    static constexpr int32_t Arms[] = {50, 100, 200, 500, 1000, 2000};
    static constexpr int32_t Counts[] = {3, 5, 10, 15, 20, 30, 50};
    // Kind 3 at level 2 gives Counts[2], which is 10; a level outside the table gives 0.
    auto at = [level](const auto& table) -> int32_t {
        return level >= 0 && level < static_cast<int32_t>(std::size(table)) ? table[level] : 0;
    };
    switch (kind) {
        case 0: case 1: return at(Vitals);
        case 2: case 4: case 6: case 7: case 9: case 10: return at(Arms);
        case 3: case 5: case 8: case 11: case 12: case 13: case 17: return at(Counts);
        default: return 0;
    }
}

bool Player::PickUp(Decoration& thing) {
    if (ship) {
        ShipControls* s = Ship();
        if ((thing.role & NotShipPickUp) || !s || !s->PickUp(thing)) return false;
        MixSound(SoundPickUp);
        return true;
    }
    if (thing.role & NotFootPickUp) return false;
    const int32_t kind = thing.attr;
    const int32_t amount = PickUpAmount(kind, thing.level);
    static const char* const Names[] = {"Health", "Armor", "Machinegun", "Shotgun", "Lasergun", "Rocket launcher",
                                        "Chaingun", "Ammo Machinegun", "Ammo Shotgun ", "Ammo Lasergun", "Rockets",
                                        "Ammo Chaingun", "Granades", "Mines", "Key red", "Key green", "Key blue",
                                        "Detonator"};
    auto handAmmo = [&] {
        if (handWeapons) Show(ThePlayerPanel.ShowAmmo, handWeapons->GetAmmo(-1));
    };
    auto throwAmmo = [&](int32_t index, int32_t n) {
        if (!throwWeapons) return;
        throwWeapons->AddAmmo(index, n);
        Show(ThePlayerPanel.ShowThrowAmmo, throwWeapons->GetAmmo(-1));
    };
    // Kind 32 lies past the names and shows an empty message.
    const char* name = kind < static_cast<int32_t>(std::size(Names)) ? Names[kind] : "";
    switch (kind) {
        case 0:
            // Amounts up to 100 are added with a ceiling of 100, so 90 and 25 give 100; 150 and
            // 200 replace the value instead.
            health = amount <= 100 ? std::min(health + amount, 100) : amount;
            Show(ThePlayerPanel.ShowHealth, health);
            break;
        case 1:
            armor = amount <= 100 ? std::min(armor + amount, 100) : amount;
            Show(ThePlayerPanel.ShowArmor, armor);
            break;
        case 2: case 3: case 4: case 5: case 6:
            // Weapon kinds 2..6 and ammunition kinds 7..11 both map to weapons 1..5: kind 4 gives
            // weapon 3, and kind 9 its ammunition.
            if (handWeapons) handWeapons->GiveWeapon(kind - 1, amount);
            handAmmo();
            break;
        case 7: case 8: case 9: case 10: case 11:
            if (handWeapons) handWeapons->AddAmmo(kind - 6, amount);
            handAmmo();
            break;
        case 12: throwAmmo(0, amount); break;
        case 13: throwAmmo(2, amount); break;
        case 14: case 15: case 16: {
            // Kinds 14..16 become bits 0..2, the same bits HasKey tests for keys 1..3.
            const uint32_t bit = 1u << (kind - 14);
            keys |= bit;
            Show(ThePlayerPanel.ShowKeys, bit);
            break;
        }
        case 17: throwAmmo(1, amount); break;
        case 32:
            throwAmmo(1, 1);
            // The caller removes a taken thing, so the armed charge must be forgotten here or the
            // pointer would outlive it.
            if (ArmedDetonator == &thing) ArmedDetonator = nullptr;
            break;
        // An unknown kind leaves before the sound and the message, and the thing stays in the map.
        default: return false;
    }
    MixSound(SoundPickUp);
    Show(ThePlayerPanel.ShowMessage, name);
    return true;
}

bool Player::HasKey(int key) {
    if (ship || key < 1 || key > 3) return false;
    if (keys & (1u << (key - 1))) return true;
    static const char* const Colours[] = {"Red", "Green", "Blue"};
    char text[32];
    std::snprintf(text, sizeof text, "Needs %s key", Colours[key - 1]);
    // The cast is needed because Show deduces its types from both the hook and the arguments, and
    // a plain char pointer would not match.
    Show(ThePlayerPanel.ShowMessage, static_cast<const char*>(text));
    return false;
}

void Player::TakeHit(int32_t d) {
    // The sound comes before the DamageOn test, so a hit is heard even when it does no harm.
    MixSound(SoundPlayerHit);
    if (!DamageOn) return;
    if (ship) {
        if (ShipControls* s = Ship()) s->TakeDamage(d);
        return;
    }
    if (armor == 0) {
        health = std::max(health - d, 0);
    } else {
        // A hit of 20 against armor 3 takes armor to 0 and 10 from health; what the armor could
        // not absorb is not passed on.
        const int32_t half = d / 2;
        armor = std::max(armor - half, 0);
        health = std::max(health - half, 0);
        Show(ThePlayerPanel.ShowArmor, armor);
    }
    Show(ThePlayerPanel.ShowHealth, health);
}

int Player::HandleMessage(GameObj* obj, uint32_t message, MsgParam1 p1, MsgParam2) {
    // The cast relies on this handler being reached through the table of a Player. Other messages
    // are ignored.
    if (message == Hit) static_cast<Player*>(obj)->TakeHit(p1);
    return 0;
}
