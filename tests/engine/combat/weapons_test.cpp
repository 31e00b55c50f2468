// Weapon states: when a weapon may fire, what a shot costs, choosing and
// stocking weapons, and the game's three sets.
#include "engine/combat/weapons.h"

#include <gtest/gtest.h>

#include "engine/combat/missilelock.h"
#include "engine/combat/shoot.h"
#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/objects/decoration.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "engine/classes.h"
#include "foundation/stream.h"
#include "support/tempdir.h"

#include <filesystem>

namespace {

// Holds a set of four weapons and a handle on it. Fire also depends on the global clock, missile
// lock and damage switch, so these are reset before and after each test.
class WeaponState : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        ClearMissileLock();
        GameClock = 0;
        // The pictures are not there: each weapon gets an empty one.
        set.Add(new Weapon("pistol.pmp", 500, ShotKind::Pistol, 0x103E7));
        // An ammunition word keeps the count in its low 16 bits and ownership in bit 16. 0x10019
        // is an owned weapon with 25 rounds, 0x103E7 an owned one with the count 999, which means
        // unlimited, and 0 is neither owned nor loaded.
        set.Add(new Weapon("machgun.pmp", 100, ShotKind::MachineGun, 0x10019));
        set.Add(new Weapon("missile.pmp", 1000, ShotKind::ShipMissile, 0x10002));
        set.Add(new Weapon("shotgun.pmp", 800, ShotKind::Shotgun, 0));
        // The set has to be attached before Reset, which fills the handle's ammunition words from
        // the weapons' initial ones.
        hnd.SetWeapons(&set);
        hnd.Reset();
    }
    void TearDown() override {
        ResetGameState();
        ClearMissileLock();
        GameClock = 0;
    }

    // Declared before the handle, so it is destroyed after it and the handle never outlives the
    // set it points to.
    Weapons set{6, 1};
    WeaponHnd hnd;
};

TEST_F(WeaponState, FireAnswersByAmmoIntervalLockAndDamageSwitch) {
    // A refusal answers -1 and must leave both the word and lastShot untouched; a shot sets
    // lastShot to the current time. The interval is inclusive: with 100 ms and a last shot at
    // 1000, 1099 is refused and 1100 fires. With damage off, ownership and count are ignored and
    // nothing is deducted, but the interval still applies.
    struct Case {
        const char* name;
        int32_t weapon;
        uint32_t word;
        int32_t lastShot, now;
        bool locked;
        int32_t damageOn;
        int32_t kind;          // the answer
        uint32_t wordAfter;
        int32_t lastShotAfter;
    } cases[] = {
        {"the pistol never runs out", 0, 0x103E7, 0, 500, false, 1, ShotKind::Pistol, 0x103E7, 500},
        {"a counted shot costs one", 1, 0x10019, 0, 100, false, 1, ShotKind::MachineGun, 0x10018, 100},
        {"the last round goes", 1, 0x10001, 0, 100, false, 1, ShotKind::MachineGun, 0x10000, 100},
        {"an empty weapon refuses and stays owned", 1, 0x10000, 0, 100, false, 1, -1, 0x10000, 0},
        {"too soon after the last shot", 1, 0x10019, 1000, 1099, false, 1, -1, 0x10019, 1000},
        {"exactly the interval later", 1, 0x10019, 1000, 1100, false, 1, ShotKind::MachineGun, 0x10018, 1100},
        {"an unowned weapon refuses despite its count", 1, 0x00019, 0, 100, false, 1, -1, 0x00019, 0},
        {"the missile without a lock", 2, 0x10002, 0, 5000, false, 1, -1, 0x10002, 0},
        {"the missile with a lock", 2, 0x10002, 0, 5000, true, 1, ShotKind::ShipMissile, 0x10001, 5000},
        {"damage off: unowned and empty fire free", 3, 0, 0, 800, false, 0, ShotKind::Shotgun, 0, 800},
        {"damage off: the interval still holds", 3, 0, 0, 799, false, 0, -1, 0, 0},
        {"damage off: nothing is counted", 1, 0x10019, 0, 100, false, 0, ShotKind::MachineGun, 0x10019, 100},
    };
    Decoration target;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every input of Fire is set afresh, so no case depends on the shot before it.
        hnd.current = c.weapon;
        hnd.ammo[c.weapon] = c.word;
        hnd.lastShot = c.lastShot;
        GameClock = c.now;
        MissileLock.lock = c.locked ? &target : nullptr;
        DamageOn = c.damageOn;
        EXPECT_EQ(hnd.Fire(), c.kind);
        EXPECT_EQ(hnd.ammo[c.weapon], c.wordAfter);
        EXPECT_EQ(hnd.lastShot, c.lastShotAfter);
    }
}

TEST_F(WeaponState, StockingSaturatesBelowTheUnlimitedMark) {
    // The highest counted value is 998 (0x3E6), because 999 (0x3E7) is the unlimited mark. 0x3E0
    // is 992, and 100 more would be 1092, so it stops at 998. The row with 0x7FFFFFFF would
    // overflow a plain 32-bit signed sum, and must neither wrap nor carry into bit 16. GiveWeapon
    // sets that bit, while AddAmmo leaves it as it was.
    struct Case {
        const char* name;
        bool give;  // GiveWeapon, else AddAmmo
        int32_t index;
        uint32_t word;
        int32_t amount;
        uint32_t wordAfter;
    } cases[] = {
        {"a pick-up owns the weapon", true, 3, 0, 10, 0x1000A},
        {"ammunition alone does not", false, 3, 0, 10, 0x0000A},
        {"an empty owned weapon fires again", false, 1, 0x10000, 5, 0x10005},
        {"counts stop at 998", false, 1, 0x103E0, 100, 0x103E6},
        {"never into the owned bit", false, 3, 0x0FFF0, 0x7FFFFFFF, 0x003E6},
        {"the unlimited pistol stays unlimited", true, 0, 0x103E7, 50, 0x103E7},
        {"a negative amount stops at 0", false, 1, 0x10003, -10, 0x10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hnd.ammo[c.index] = c.word;
        if (c.give)
            hnd.GiveWeapon(c.index, c.amount);
        else
            hnd.AddAmmo(c.index, c.amount);
        EXPECT_EQ(hnd.ammo[c.index], c.wordAfter);
    }
}

TEST_F(WeaponState, IndicesTheSetLacksAreRefused) {
    const WeaponHnd before = hnd;
    // The set has four weapons, so 4 is the first index past its end.
    for (int32_t i : {4, 9, 10, 1000, -5}) {
        SCOPED_TRACE(i);
        hnd.GiveWeapon(i, 5);
        hnd.AddAmmo(i, 5);
        // For the getters a negative index has a meaning of its own, with -1 standing for the
        // current weapon, so they are asked only about the indices from 0 up.
        if (i >= 0) {
            EXPECT_EQ(hnd.GetAmmo(i), 0);
            EXPECT_EQ(hnd.GetKind(i), -1);
        }
        hnd.Select(i);
    }
    EXPECT_EQ(hnd.current, before.current);
    // The whole array is compared, so that a write to a slot behind the set's four weapons would
    // show as well.
    for (int i = 0; i < WeaponHnd::MaxWeapons; ++i) EXPECT_EQ(hnd.ammo[i], before.ammo[i]) << i;

    hnd.Select(2);
    EXPECT_EQ(hnd.current, 2);
    EXPECT_EQ(hnd.GetKind(-1), ShotKind::ShipMissile);
    EXPECT_EQ(hnd.GetAmmo(-1), 2);

    // A handle without a set must answer -1 and survive a Reset.
    WeaponHnd none;
    EXPECT_EQ(none.Fire(), -1);
    EXPECT_EQ(none.GetKind(-1), -1);
    none.Reset();
}

TEST(WeaponSets, HoldTheTableAndSurviveMissingPictures) {
    TexturesDirectory = "/nonexistent/";
    BuildWeaponSets();
    // Were the sets filled twice, the counts below would double.
    BuildWeaponSets();  // once only
    ASSERT_EQ(HandWeapons.Count(), 6u);
    ASSERT_EQ(ThrowWeapons.Count(), 3u);
    ASSERT_EQ(ShipWeapons.Count(), 3u);
    // Kind, interval and initial word are listed by position, since a weapon's index in the set is
    // also its index in the handle's ammo array.
    const int32_t hand[] = {0, 1, 5, 7, 2, 6}, handInterval[] = {500, 100, 800, 50, 800, 30};
    const uint32_t handAmmo[] = {0x103E7, 0x10019, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(HandWeapons[i]->kind, hand[i]);
        EXPECT_EQ(HandWeapons[i]->interval, handInterval[i]);
        EXPECT_EQ(HandWeapons[i]->initialAmmo, handAmmo[i]);
        // A picture that cannot be loaded becomes one of width 0 and never a null pointer, so code
        // that draws a weapon need not test for null.
        ASSERT_NE(HandWeapons[i]->picture, nullptr);
        EXPECT_EQ(HandWeapons[i]->picture->width, 0);
    }
    EXPECT_EQ(ThrowWeapons[1]->kind, ShotKind::Detonator);
    // Owned from the start, but with a count of 0.
    EXPECT_EQ(ThrowWeapons[1]->initialAmmo, 0x10000u);
    EXPECT_EQ(ShipWeapons[2]->kind, ShotKind::ShipBomb);
    // Building the sets also attaches the handles; here no SetWeapons call is needed before Reset.
    EXPECT_EQ(HandWeaponHnd.weapons, &HandWeapons);
    EXPECT_EQ(ThrowWeaponHnd.weapons, &ThrowWeapons);
    HandWeaponHnd.Reset();
    EXPECT_EQ(HandWeaponHnd.ammo[1], 0x10019u);
    FreeWeaponSets();
    EXPECT_EQ(HandWeapons.Count(), 0u);
    TexturesDirectory.clear();
}

TEST(WeaponPictures, ComeFromTheControlPanelFolderOrAreEmpty) {
    RegisterAllClasses();
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "system" / "ctrlpan");
    // Writes the object to memory first, so that the last cut bytes can be left off the file to
    // make a truncated picture. A failed ASSERT leaves only the lambda, not the test.
    auto save = [&](const char* name, StreamableObject& picture, size_t cut = 0) {
        obstream os;
        WriteObject(os, picture);
        obstream file;
        file.Write(os.Bytes().data(), os.Bytes().size() - cut);
        ASSERT_TRUE(file.SaveTo(dir / (std::string("system/ctrlpan/") + name)));
    };
    PixMap good(3, 2);
    // One marked pixel shows that the contents were loaded and not just the size.
    good.At(2, 1) = 77;
    // A well-formed file of another class, which must give the empty picture instead of being
    // taken for a PixMap.
    Sprite wrongKind(3, 2);
    save("good.pmp", good);
    save("sprite.pmp", wrongKind);
    save("short.pmp", good, 3);
    const std::string old = TexturesDirectory;
    TexturesDirectory = dir.str() + "\\";
    // A width of 0 stands for the empty picture that replaces whatever could not be read.
    struct Case {
        const char* name;
        int32_t width;
    } cases[] = {{"good.pmp", 3}, {"sprite.pmp", 0}, {"short.pmp", 0}, {"missing.pmp", 0}, {"..\\..\\escape.pmp", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Weapon w(c.name, 100, 0, 0);
        ASSERT_NE(w.picture, nullptr);
        EXPECT_EQ(w.picture->width, c.width);
        if (c.width) {
            EXPECT_EQ(w.picture->At(2, 1), 77);
        }
    }
    // The directory is global, and the temporary one vanishes with this test.
    TexturesDirectory = old;
}

}  // namespace
