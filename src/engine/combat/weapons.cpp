/*
 * Decides whether a weapon may fire and which shot kind comes out, and keeps the ammo for it. The
 * weapon sets hold the fixed data (picture, interval, kind, starting ammo), while a handle points
 * at one set and keeps an ammo word per slot, the selection and the time of the last shot.
 * BuildWeaponSets fills the sets and connects the hand and throw handles; Reset then copies the
 * starting ammo words from the connected set, so it needs a filled one.
 */
#include "engine/combat/weapons.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <string>

#include "engine/combat/missilelock.h"
#include "engine/combat/shoot.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/txload.h"

Weapons HandWeapons(6, 1);
Weapons ThrowWeapons(3, 1);
Weapons ShipWeapons(3, 1);

WeaponHnd HandWeaponHnd;
WeaponHnd ThrowWeaponHnd;

Weapon::Weapon(std::string_view pictureName, int32_t interval, int32_t kind, uint32_t initialAmmo)
    : kind(kind), interval(interval), initialAmmo(initialAmmo) {
    LoadPicture(pictureName);
}

Weapon::~Weapon() = default;

void Weapon::LoadPicture(std::string_view name) {
    picture.reset();
    const std::string relative = "system\\ctrlpan\\" + std::string(name);
    if (auto path = TexturePath(relative)) {
        try {
            std::unique_ptr<Texture> t = ReadTextureFrom(*path);
            if (auto* p = dynamic_cast<PixMap*>(t.get())) {
                // Ownership moves to picture only when the cast succeeds; a texture of another
                // class is still deleted by t.
                t.release();
                picture.reset(p);
            }
        } catch (const std::exception&) {
            // A damaged picture shows as none, like a missing one.
        }
    }
    // After loading, picture is never null: a missing or unusable file leaves an empty 0 x 0 one.
    if (!picture) picture = std::make_unique<PixMap>(0, 0);
}

// An elapsed time equal to the interval is enough: with 500, 499 is refused and 500 passes.
bool Weapon::CanFire(int32_t elapsed) const {
    if (elapsed < interval) return false;
    if (kind == ShotKind::ShipMissile && !MissileLock.lock) return false;
    return true;
}

int32_t WeaponHnd::Count() const {
    if (!weapons) return 0;
    return static_cast<int32_t>(std::min<uint32_t>(weapons->Count(), MaxWeapons));
}

// A negative index means the current selection. The result is -1 when the slot does not exist, so
// callers test it before indexing.
int32_t WeaponHnd::Resolve(int32_t index) const {
    if (index < 0) index = current;
    return index >= 0 && index < Count() ? index : -1;
}

const Weapon* WeaponHnd::At(int32_t index) const {
    const int32_t i = Resolve(index);
    return i < 0 ? nullptr : (*weapons)[static_cast<uint32_t>(i)];
}

void WeaponHnd::Reset() {
    for (int32_t i = 0; i < MaxWeapons; ++i) ammo[i] = i < Count() ? (*weapons)[static_cast<uint32_t>(i)]->initialAmmo : 0;
    lastShot = 0;
}

int32_t WeaponHnd::Fire() {
    const int32_t i = Resolve(-1);
    if (i < 0) return -1;
    const Weapon& w = *(*weapons)[static_cast<uint32_t>(i)];
    const int32_t now = GameClock;
    // Subtracting in 64 bits and clamping keeps distant clock values from overflowing.
    const int64_t elapsed = std::clamp<int64_t>(int64_t(now) - lastShot, INT32_MIN, INT32_MAX);
    if (!w.CanFire(static_cast<int32_t>(elapsed))) return -1;
    uint32_t& word = ammo[i];
    const int32_t count = static_cast<int32_t>(word & AmmoWord::CountMask);
    // With DamageOn off, or an unlimited count, both the ownership test and the ammo use are
    // skipped.
    if (count != AmmoWord::Unlimited && DamageOn) {
        if (!(word & AmmoWord::Owned)) return -1;
        if (count == 0) {
            word &= ~AmmoWord::CountMask;
            return -1;
        }
        // The count is at least 1 here, so the subtraction cannot borrow from the flag bits above
        // it.
        word -= 1;
    }
    // Set only by a successful shot and shared by all slots, so changing weapons does not clear
    // the wait.
    lastShot = now;
    return w.kind;
}

void WeaponHnd::Select(int32_t index) {
    if (index < 0 || index >= Count()) return;
    if (DamageOn && static_cast<int32_t>(ammo[index]) < 0) return;
    current = index;
}

// Changes the count within 0 to MaxCount and keeps the flags: 5 rounds with amount -8 leave 0. An
// unlimited count stays as it is, but mark is still set.
void WeaponHnd::Add(int32_t index, int32_t amount, uint32_t mark) {
    if (index < 0 || index >= Count()) return;
    uint32_t& word = ammo[index];
    const int32_t count = static_cast<int32_t>(word & AmmoWord::CountMask);
    int32_t next = count;
    if (count != AmmoWord::Unlimited) {
        const int64_t sum = int64_t(std::min(count, AmmoWord::MaxCount)) + amount;
        next = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, AmmoWord::MaxCount));
    }
    word = (word & ~AmmoWord::CountMask) | static_cast<uint32_t>(next) | mark;
}

void WeaponHnd::GiveWeapon(int32_t index, int32_t amount) { Add(index, amount, AmmoWord::Owned); }

// Rounds added this way do not make the weapon owned.
void WeaponHnd::AddAmmo(int32_t index, int32_t amount) { Add(index, amount, 0); }

int32_t WeaponHnd::GetAmmo(int32_t index) const {
    const int32_t i = Resolve(index);
    return i < 0 ? 0 : static_cast<int32_t>(ammo[i] & AmmoWord::CountMask);
}

int32_t WeaponHnd::GetKind(int32_t index) const {
    const Weapon* w = At(index);
    return w ? w->kind : -1;
}

namespace {

bool setsBuilt = false;

struct TableRow {
    Weapons* set;
    const char* picture;
    int32_t interval;
    int32_t kind;
    uint32_t ammo;
};

}  // namespace

void BuildWeaponSets() {
    if (setsBuilt) return;
    setsBuilt = true;
    const TableRow table[] = {
        {&HandWeapons, "pistol.pmp", 500, ShotKind::Pistol, 0x103E7},
        {&HandWeapons, "machgun.pmp", 100, ShotKind::MachineGun, 0x10019},
        {&HandWeapons, "shotgun.pmp", 800, ShotKind::Shotgun, 0},
        {&HandWeapons, "laser.pmp", 50, ShotKind::HandLaser, 0},
        {&HandWeapons, "rockl.pmp", 800, ShotKind::RocketLauncher, 0},
        {&HandWeapons, "chaingun.pmp", 30, ShotKind::Chaingun, 0},
        {&ThrowWeapons, "granade.pmp", 800, ShotKind::Grenade, 0x10002},
        {&ThrowWeapons, "deto.pmp", 1000, ShotKind::Detonator, 0x10000},
        {&ThrowWeapons, "mine.pmp", 1000, ShotKind::Mine, 0x10002},
        {&ShipWeapons, "rocket.pmp", 1000, ShotKind::ShipRocket, 0x10005},
        {&ShipWeapons, "missile.pmp", 1000, ShotKind::ShipMissile, 0x10002},
        {&ShipWeapons, "bomb.pmp", 1000, ShotKind::ShipBomb, 0x10002},
    };
    // Row order within a set gives the slot index that Select and the ammo words use.
    for (const TableRow& r : table) r.set->Add(new Weapon(r.picture, r.interval, r.kind, r.ammo));
    HandWeaponHnd.SetWeapons(&HandWeapons);
    ThrowWeaponHnd.SetWeapons(&ThrowWeapons);
}

// Clearing setsBuilt lets BuildWeaponSets fill the sets again; pointers obtained from At are
// invalid after this.
void FreeWeaponSets() {
    HandWeapons.Flush(myShouldDelete::Delete);
    ThrowWeapons.Flush(myShouldDelete::Delete);
    ShipWeapons.Flush(myShouldDelete::Delete);
    setsBuilt = false;
}
