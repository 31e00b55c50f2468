#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace {

uint32_t SystemNow() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(static_cast<uint64_t>(ms.count()));
}

class SystemClock final : public Clock::Source {
public:
    uint32_t Now() override { return SystemNow(); }
};

// Null stands for the system clock, so the clock works during static
// initialisation of other files too.
std::atomic<Clock::Source*> g_source{nullptr};

}  // namespace

namespace Clock {

uint32_t Now() {
    Source* s = g_source.load(std::memory_order_acquire);
    return s ? s->Now() : SystemNow();
}

Source& System() {
    static SystemClock clock;
    return clock;
}

Source* Install(Source* source) {
    if (source == &System()) source = nullptr;
    return g_source.exchange(source, std::memory_order_acq_rel);
}

}  // namespace Clock
