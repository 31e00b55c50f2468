// What the player calls in the parts of the game that are not its own: the
// weapon states, the boarded ship, the shots and the control panel. Those
// parts fill these in (a weapon state or ship derives from the interface
// here; the hooks are set at start-up). Anything left empty does nothing:
// no weapon fires, nothing is shown.
#pragma once

#include <cstdint>

class Decoration;
class MovableDecor;
class Thing;

// A holder's weapon state: which weapon is chosen, the ammunition, when the
// last shot was made.
class HeldWeapons {
public:
    virtual ~HeldWeapons() = default;
    // Every weapon's starting ammunition, no shot made yet.
    virtual void Reset() = 0;
    // Chooses a weapon of the set; one the set does not have is ignored.
    virtual void Select(int32_t index) = 0;
    // The kind of shot to make now, or -1 when the weapon may not fire.
    virtual int32_t Fire() = 0;
    virtual void GiveWeapon(int32_t index, int32_t amount) = 0;
    virtual void AddAmmo(int32_t index, int32_t amount) = 0;
    // A negative index means the chosen weapon.
    virtual int32_t GetAmmo(int32_t index) const = 0;
    virtual int32_t GetKind(int32_t index) const = 0;
    virtual void SetLastShot(int32_t time) = 0;
};

// The player's two program-wide states, installed by the weapons' start-up;
// Player::Init takes them.
extern HeldWeapons* HandWeaponState;
extern HeldWeapons* ThrowWeaponState;

// A ship the player can board: the thing in the world (Ship) and what the
// player asks of it.
class ShipControls {
public:
    virtual ~ShipControls() = default;
    virtual MovableDecor& Ship() = 0;
    virtual bool PickUp(Thing& thing) = 0;
    virtual void TakeDamage(int32_t damage) = 0;
    // The kind of shot of the gun now, or -1.
    virtual int32_t FireGun() = 0;
    virtual int32_t GunPower() const = 0;
    virtual int32_t Energy() const = 0;
    virtual int32_t Shield() const = 0;
    virtual int32_t Petrol() const = 0;
    virtual HeldWeapons* Weapons() = 0;
};

// The shots the player makes.
struct PlayerShotHooks {
    // Shoot::Fire: a shot of the kind from the player (-1 fires nothing).
    void (*Fire)(int32_t kind) = nullptr;
    // Detonator::Explode: the armed detonator charge goes off.
    void (*ExplodeCharge)(Decoration& charge) = nullptr;
};
extern PlayerShotHooks ThePlayerShots;

// The current control panel's displays the player keeps up to date, and the
// switch between the robot panel (on foot) and the ship panel.
struct PlayerPanelHooks {
    void (*ShowHealth)(int32_t v) = nullptr;
    void (*ShowArmor)(int32_t v) = nullptr;
    // The weapon's kind stands for its picture.
    void (*ShowWeapon)(int32_t kind) = nullptr;
    void (*ShowAmmo)(int32_t v) = nullptr;
    void (*ShowThrowWeapon)(int32_t kind) = nullptr;
    void (*ShowThrowAmmo)(int32_t v) = nullptr;
    void (*ShowKeys)(uint32_t bits) = nullptr;
    void (*ShowMessage)(const char* text) = nullptr;
    void (*ShowSpeed)(int32_t v) = nullptr;
    void (*ShowHeading)(int32_t angle) = nullptr;
    void (*ShowFuel)(int32_t v) = nullptr;
    // A point of the ship panel's radar (kind 0 switches it off).
    void (*ShowRadarBlip)(int32_t x, int32_t z, int32_t kind) = nullptr;
    // The ship panel (reset) or the robot panel (view size 1) becomes current.
    void (*UseShipPanel)(bool ship) = nullptr;
};
extern PlayerPanelHooks ThePlayerPanel;
