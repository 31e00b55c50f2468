// Weapons: what each weapon fires and how often, the game's three fixed
// weapon sets, and a holder's weapon state, which decides whether a shot may
// be fired now and counts the ammunition.
//
// An ammunition word holds the count in its low 16 bits (999 = unlimited)
// and the owned mark in bit 16. WeaponHnd::Fire only answers with the kind
// of shot to make (the shots themselves are in shoot.h) or refuses.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/objects/playerlinks.h"
#include "foundation/vector.h"

class PixMap;

namespace AmmoWord {
inline constexpr uint32_t CountMask = 0xFFFF;
inline constexpr uint32_t Owned = 0x10000;
inline constexpr int32_t Unlimited = 999;
// The largest count ammunition can add up to; 999 stays the mark of the
// weapons that never run out.
inline constexpr int32_t MaxCount = Unlimited - 1;
}  // namespace AmmoWord

class Weapon {
public:
    // Loads the panel picture, then keeps the three numbers.
    Weapon(std::string_view pictureName, int32_t interval, int32_t kind, uint32_t initialAmmo);
    ~Weapon();
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // The panel picture <textures directory>system\ctrlpan\<name>. A file
    // that is missing or holds no PixMap gives an empty picture (0 x 0): the
    // panel shows nothing for it and the game goes on.
    void LoadPicture(std::string_view name);
    // False while less than the interval has passed, and for the missile
    // while no target is locked.
    bool CanFire(int32_t elapsed) const;

    int32_t kind;
    int32_t interval;  // ms
    uint32_t initialAmmo;
    std::unique_ptr<PixMap> picture;
};

// An owning list of weapons.
class Weapons : public IVector<Weapon> {
public:
    Weapons(uint32_t capacity, uint32_t growth) : IVector<Weapon>(capacity, growth) {}
    Weapons(const Weapons&) = delete;
    Weapons& operator=(const Weapons&) = delete;
};

// The three sets, empty until BuildWeaponSets.
extern Weapons HandWeapons;
extern Weapons ThrowWeapons;
extern Weapons ShipWeapons;

// The weapon state of one holder over one set.
class WeaponHnd : public HeldWeapons {
public:
    static constexpr int32_t MaxWeapons = 10;

    WeaponHnd() = default;
    void SetWeapons(Weapons* set) { weapons = set; }

    // Every weapon's initial ammunition word; no shot made yet.
    void Reset() override;
    // The kind of shot to make now, or -1. Counts a shot of a weapon with
    // limited ammunition while DamageOn is set; with it clear every weapon of
    // the set fires at its interval, owned or not.
    int32_t Fire() override;
    // Makes the index current when the set has it and (with DamageOn) its
    // ammunition word is not negative.
    void Select(int32_t index) override;
    // Adds to the count and marks the weapon owned.
    void GiveWeapon(int32_t index, int32_t amount) override;
    // Adds to the count. Counts stay within 0..998 and never reach the owned
    // bit; an unlimited weapon stays unlimited. An index the set lacks
    // changes nothing.
    void AddAmmo(int32_t index, int32_t amount) override;
    // The count / the kind; a negative index means the current weapon. An
    // index the set lacks gives 0 / -1.
    int32_t GetAmmo(int32_t index) const override;
    int32_t GetKind(int32_t index) const override;
    void SetLastShot(int32_t time) override { lastShot = time; }

    // The weapon at an index of the set (negative: the current one), or none.
    const Weapon* At(int32_t index) const;
    int32_t Count() const;

    Weapons* weapons = nullptr;
    uint32_t ammo[MaxWeapons] = {};
    int32_t current = 0;
    int32_t lastShot = 0;

private:
    int32_t Resolve(int32_t index) const;
    void Add(int32_t index, int32_t amount, uint32_t mark);
};

// The player's two states: hand weapons and thrown objects.
extern WeaponHnd HandWeaponHnd;
extern WeaponHnd ThrowWeaponHnd;

// Fills the three sets from the weapon table, the first time only, and puts
// the hand and throw sets under the player's two states.
void BuildWeaponSets();
// Empties the sets (their pictures go with them); BuildWeaponSets may then
// run again. For the program's end and for tests.
void FreeWeaponSets();
