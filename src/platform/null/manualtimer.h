// A one-shot timer for tests that moves only when told. Advance runs every
// event that falls due, in order of due time, on the caller's thread; during
// a procedure Now() reads the moment that event fired, so a delay set from
// inside a procedure counts from then. Events fire at their due time, or a
// set lateness after it, as a loaded machine's timer would.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/timer.h"

class ManualTimer final : public Timer::Service {
public:
    struct Set {
        uint32_t time;        // when SetEvent was called
        uint32_t delay;
        uint32_t resolution;
    };

    explicit ManualTimer(Timer::Caps caps = {1, 1000000});

    uint32_t GetDevCaps(Timer::Caps& caps) override;
    uint32_t BeginPeriod(uint32_t period) override;
    uint32_t EndPeriod(uint32_t period) override;
    uint32_t SetEvent(uint32_t delay, uint32_t resolution, Timer::Procedure proc, void* user) override;
    uint32_t KillEvent(uint32_t id) override;

    uint32_t Now() const override;
    void Advance(uint32_t ms);
    // Events set from now on fire this many ms after their due time.
    void SetLateness(uint32_t ms);

    void SetCaps(Timer::Caps caps);
    void FailCaps(uint32_t code);          // GetDevCaps answers this (0: succeed)
    void FailBeginPeriod(uint32_t code);   // BeginPeriod answers this (0: succeed)
    // After this many more successful SetEvent calls, SetEvent fails (-1: never).
    void FailSetEventAfter(int successes);

    size_t Pending() const;
    int OpenPeriods() const;               // BeginPeriod minus EndPeriod
    std::vector<Set> Sets() const;

private:
    struct Event {
        uint32_t id;
        uint32_t due;
        Timer::Procedure proc;
        void* user;
    };

    mutable std::mutex mutex_;
    Timer::Caps caps_;
    uint32_t now_ = 0;
    uint32_t lateness_ = 0;
    uint32_t nextId_ = 1;
    uint32_t failCaps_ = 0;
    uint32_t failBegin_ = 0;
    int failAfter_ = -1;
    int periods_ = 0;
    std::vector<Event> pending_;
    std::vector<Set> sets_;
};
