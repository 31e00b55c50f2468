// A lock-key reader for tests: reports the locks it is told, or fails.
#pragma once

#include "platform/lockkeys.h"

class ScriptedLockKeys final : public LockKeyState::Reader {
public:
    using Locks = LockKeyState::Locks;

    // Installed for the object's lifetime.
    ScriptedLockKeys() : previous_(LockKeyState::Install(this)) {}
    ~ScriptedLockKeys() override { LockKeyState::Install(previous_); }
    ScriptedLockKeys(const ScriptedLockKeys&) = delete;
    ScriptedLockKeys& operator=(const ScriptedLockKeys&) = delete;

    void Set(Locks locks) { locks_ = locks; }
    // A failing reader hands out half-written locks, which the caller must
    // not take for the state.
    void SetFailing(bool failing) { failing_ = failing; }
    int Reads() const { return reads_; }

    bool Read(Locks& out) override {
        ++reads_;
        if (failing_) {
            out = Locks{true, true, true};
            return false;
        }
        out = locks_;
        return true;
    }

private:
    LockKeyState::Reader* previous_;
    Locks locks_;
    bool failing_ = false;
    int reads_ = 0;
};
