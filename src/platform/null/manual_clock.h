// A clock source that moves only when told: for tests of anything timed.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

class ManualClock final : public Clock::Source {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t Now() override { return now_.load(std::memory_order_relaxed); }
    void Set(uint32_t ms) { now_.store(ms, std::memory_order_relaxed); }
    // Advances by ms, wrapping around at 2^32 like the system clock.
    void Advance(uint32_t ms) { now_.fetch_add(ms, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> now_;
};
