/*
 * Keeps the state of a ship the player can fly: energy, shield, gun power and its own weapon set.
 * Damage comes in through Destroyed or TakeDamage and supplies through PickUp; changes of energy
 * and shield go to CurrentPanel as a tenth of their value. FireGun decides whether a shot is due
 * and names its kind, leaving the shot itself to the caller.
 */
#include "engine/objects/playership.h"

#include <algorithm>

#include "engine/game/clock.h"
#include "engine/game/controlpanel.h"
#include "engine/game/gamestate.h"

WR_STREAMABLE_IMPL(PlayerShip, 0);

PlayerShip::PlayerShip() { shipWeapons.SetWeapons(&ShipWeapons); }

GameObj* PlayerShip::Clone(uint32_t flags) const { return CloneInto(new PlayerShip(), flags); }

void PlayerShip::Activate() {
    AiAnim::Activate();
    hitPoints = 1000;
    energy = FullEnergy;
    shield = FullShield;
    petrol = FullPetrol;
    gunPower = 0;
    lastGunShot = 0;
    shipWeapons.Reset();
}

void PlayerShip::Destroyed(int32_t damage, MsgParam2 p2) {
    TakeDamage(damage);
    if (energy <= 0) AiAnim::Destroyed(1000, p2);
}

void PlayerShip::TakeDamage(int32_t d) {
    if (!DamageOn) return;
    if (shield == 0) {
        energy = std::max<int64_t>(int64_t(energy) - d, 0);
    } else {
        // Integer halves, so damage 5 takes 2 from each and damage 1 takes nothing. What the
        // shield cannot absorb is not passed on: damage 10 against shield 3 leaves shield 0 and
        // costs 5 energy.
        const int32_t half = d / 2;
        shield = std::max<int64_t>(int64_t(shield) - half, 0);
        energy = std::max<int64_t>(int64_t(energy) - half, 0);
        CurrentPanel->ShowArmor(shield / 10);
    }
    CurrentPanel->ShowHealth(energy / 10);
}

int32_t PlayerShip::FireGun() {
    // The interval follows the gun power before this shot: at 101 a shot may come after 80 ms and
    // leaves 100, so the next one waits 400 ms. A refused shot costs no power.
    const int32_t interval = gunPower > 100 ? 80 : 400;
    if (int64_t(GameClock) - lastGunShot < interval) return -1;
    lastGunShot = GameClock;
    if (gunPower > 0) {
        --gunPower;
        return 12;
    }
    return 10;
}

int32_t PlayerShip::PickUpAmount(int32_t kind, int32_t level) {
    static constexpr int32_t Supplies[] = {10, 25, 50, 100, 150, 200};
    static constexpr int32_t Ammunition[] = {3, 5, 10, 15, 20, 30, 50};
    if (level < 0) return 0;
    if (kind >= 0 && kind <= 3) return level < 6 ? Supplies[level] : 0;
    if ((kind >= 4 && kind <= 7) || kind == 9 || kind == 10) return level < 7 ? Ammunition[level] : 0;
    return 0;
}

namespace {

// Energy and shield both: a portion of at most 1000 tops up to at most 1000,
// a larger one sets the value outright.
int32_t Refill(int32_t value, int32_t e) { return e <= 1000 ? std::min(value + e, 1000) : e; }

}  // namespace

bool PlayerShip::PickUp(Thing& thing) {
    const auto* d = dynamic_cast<const Decoration*>(&thing);
    // A thing that is not a Decoration has no level and counts as level 0, so kind 3 then gives
    // 10.
    const int32_t amount = PickUpAmount(thing.attr, d ? d->level : 0);
    switch (thing.attr) {
        case 0:
            energy = Refill(energy, amount * 10);
            CurrentPanel->ShowHealth(energy / 10);
            return true;
        case 1:
            shield = Refill(shield, amount * 10);
            CurrentPanel->ShowArmor(shield / 10);
            return true;
        case 2: return true;
        case 3: gunPower += amount; return true;
        case 4:
        case 5:
        case 6:
            shipWeapons.AddAmmo(thing.attr - 4, amount);
            CurrentPanel->ShowThrowAmmo(shipWeapons.GetAmmo(-1));
            return true;
        default: return false;
    }
}
