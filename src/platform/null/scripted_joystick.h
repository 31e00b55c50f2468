// A joystick for tests: reports what it is told, and can play a list of
// positions, one per read (the last one stays).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/joystick.h"

class ScriptedJoystick final : public JoystickDevice::Device {
public:
    using Position = JoystickDevice::Position;

    // Installed for the object's lifetime.
    explicit ScriptedJoystick(int count = 1) : count_(count), previous_(JoystickDevice::Install(this)) {}
    ~ScriptedJoystick() override { JoystickDevice::Install(previous_); }
    ScriptedJoystick(const ScriptedJoystick&) = delete;
    ScriptedJoystick& operator=(const ScriptedJoystick&) = delete;

    void SetCount(int count) { count_ = count; }
    void SetFailing(bool failing) { failing_ = failing; }
    void Set(uint32_t x, uint32_t y, bool b1 = false, bool b2 = false) {
        script_.clear();
        next_ = 0;
        now_ = Position{x, y, b1, b2};
    }
    // Positions handed out one per read, after which the last one stays.
    void Play(std::vector<Position> positions) {
        script_ = std::move(positions);
        next_ = 0;
    }
    int Reads() const { return reads_; }

    int Count() override { return count_; }
    bool Read(Position& out) override {
        ++reads_;
        if (failing_ || count_ <= 0) return false;
        if (next_ < script_.size()) now_ = script_[next_++];
        out = now_;
        return true;
    }

private:
    int count_;
    JoystickDevice::Device* previous_;
    bool failing_ = false;
    Position now_{32768, 32768, false, false};
    std::vector<Position> script_;
    std::size_t next_ = 0;
    int reads_ = 0;
};
