// A key source for tests: presses and releases keys when told.
//
// It starts and ends with every key up and no press pending, so tests do not
// see each other's keys.
#pragma once

#include <initializer_list>

#include "platform/keystate.h"

class ScriptedKeys {
public:
    ScriptedKeys() { KeyState::Clear(); }
    ~ScriptedKeys() { KeyState::Clear(); }
    ScriptedKeys(const ScriptedKeys&) = delete;
    ScriptedKeys& operator=(const ScriptedKeys&) = delete;

    void Press(KeyState::Key key) { KeyState::Press(key); }
    void Release(KeyState::Key key) { KeyState::Release(key); }
    void Press(std::initializer_list<KeyState::Key> keys) {
        for (KeyState::Key k : keys) KeyState::Press(k);
    }
    // Down and up again before anyone polls: only the pending press remains.
    void Tap(KeyState::Key key) {
        KeyState::Press(key);
        KeyState::Release(key);
    }
    void ReleaseAll() { KeyState::ReleaseAll(); }
};
