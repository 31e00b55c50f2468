// The ship the player can board. Standing in the world it is an actor that
// can be shot to wreckage; boarded, the player flies it: the ship keeps the
// energy, shield, fuel and gun power and its own ship weapon state.
#pragma once

#include "engine/combat/weapons.h"
#include "engine/objects/aianim.h"
#include "engine/objects/playerlinks.h"

class PlayerShip : public AiAnim, public ShipControls {
    WR_STREAMABLE(PlayerShip)

public:
    static constexpr int32_t FullEnergy = 1000, FullShield = 200, FullPetrol = 75;

    PlayerShip();
    GameObj* Clone(uint32_t flags) const override;
    int32_t GetKind() const override { return 7; }

    // 1000 hit points, full energy, shield and petrol, no gun power, the
    // ship weapons reset.
    void Activate() override;
    // Hurts the energy; when it is gone the ship dies as an actor.
    void Destroyed(int32_t damage, MsgParam2 p2) override;

    // No door opens for a ship.
    static bool HasKey() { return false; }

    // ShipControls.
    MovableDecor& Ship() override { return *this; }
    // Energy, shield, laser power and the ship weapons' ammunition; petrol is
    // taken without effect; other kinds are left lying.
    bool PickUp(Thing& thing) override;
    // With DamageOn: all to the energy without shield, else half to each.
    void TakeDamage(int32_t damage) override;
    // Kind 12 while gun power lasts (using one unit, every 80 ms above 100),
    // else kind 10 every 400 ms; -1 when it is too soon.
    int32_t FireGun() override;
    int32_t GunPower() const override { return gunPower; }
    int32_t Energy() const override { return energy; }
    int32_t Shield() const override { return shield; }
    int32_t Petrol() const override { return petrol; }
    HeldWeapons* Weapons() override { return &shipWeapons; }

    // The pick-up amount of a kind at a level for the ship; 0 for the kinds
    // the ship has no table for and for a level past the table.
    static int32_t PickUpAmount(int32_t kind, int32_t level);

    int32_t energy = FullEnergy;
    int32_t shield = FullShield;
    int32_t petrol = FullPetrol;
    int32_t gunPower = 0;
    int32_t lastGunShot = 0;
    WeaponHnd shipWeapons;
};
