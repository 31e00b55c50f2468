// The key state the game polls: down now, and pressed since the last query.
#include "platform/keystate.h"

#include <gtest/gtest.h>

#include "platform/null/scripted_keys.h"

namespace {

namespace K = KeyState::Keys;

TEST(KeyState, AQueryReportsAPressOnce) {
    ScriptedKeys keys;
    keys.Tap(K::P);
    auto r = KeyState::Query(K::P);
    EXPECT_FALSE(r.down);
    EXPECT_TRUE(r.pressed);
    EXPECT_TRUE(r.Any());
    EXPECT_FALSE(KeyState::Query(K::P).Any());  // the press is forgotten

    keys.Press(K::P);
    keys.Press(K::P);  // a repeat changes nothing
    r = KeyState::Query(K::P);
    EXPECT_TRUE(r.down && r.pressed);
    r = KeyState::Query(K::P);
    EXPECT_TRUE(r.down);
    EXPECT_FALSE(r.pressed);
    EXPECT_TRUE(KeyState::IsDown(K::P));
    EXPECT_FALSE(KeyState::IsDown(K::W));
}

TEST(KeyState, ExtendedKeysAndSidesAreApart) {
    ScriptedKeys keys;
    keys.Press({K::RightCtrl, K::Up, K::RightShift});
    EXPECT_FALSE(KeyState::IsDown(K::LeftCtrl));
    EXPECT_FALSE(KeyState::IsDown(K::Keypad8));
    EXPECT_FALSE(KeyState::IsDown(K::LeftShift));
    EXPECT_TRUE(KeyState::IsDown(0x9D));
    EXPECT_TRUE(KeyState::IsDown(0xC8));
}

TEST(KeyState, LosingTheKeyboardLetsGoButKeepsPresses) {
    ScriptedKeys keys;
    keys.Press({K::W, K::Space});
    KeyState::Query(K::Space);
    keys.ReleaseAll();
    EXPECT_FALSE(KeyState::IsDown(K::W));
    EXPECT_TRUE(KeyState::Query(K::W).pressed);     // not yet queried: still seen
    EXPECT_FALSE(KeyState::Query(K::Space).Any());  // queried before: gone
    keys.Press(K::W);
    KeyState::Clear();
    EXPECT_FALSE(KeyState::Query(K::W).Any());
}

}  // namespace
