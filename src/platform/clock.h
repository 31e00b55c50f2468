// The millisecond clock: a monotonic count of milliseconds in 32 bits that
// wraps around after about 49.7 days, like the system timer the game was
// written for. Compare two readings by their difference (b - a as uint32_t),
// never by their order.
//
// Tests replace the source (see null/manual_clock.h) to step time by hand.
#pragma once

#include <cstdint>

namespace Clock {

class Source {
public:
    virtual ~Source() = default;
    virtual uint32_t Now() = 0;
};

// The current reading of the installed source.
uint32_t Now();

// The system's monotonic clock (milliseconds since an arbitrary start).
Source& System();

// Installs a source (none for the system clock) and returns the one it
// replaces (none when that was the system clock). The source must outlive its installation. Safe to call while
// other threads read the clock.
Source* Install(Source* source);

// Installs a source for the lifetime of the guard, then puts back the old one.
class ScopedSource {
public:
    explicit ScopedSource(Source& source) : previous_(Install(&source)) {}
    ~ScopedSource() { Install(previous_); }
    ScopedSource(const ScopedSource&) = delete;
    ScopedSource& operator=(const ScopedSource&) = delete;

private:
    Source* previous_;
};

}  // namespace Clock
