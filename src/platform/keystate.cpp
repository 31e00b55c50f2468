/*
 * Keeps a down bit and a pressed bit for each key in one atomic byte, so both change together
 * without a lock. Press sets both, Release clears only the down bit, and Query reads both but
 * clears only the press.
 */
#include "platform/keystate.h"

#include <atomic>

namespace {

constexpr uint8_t DownBit = 1;
constexpr uint8_t PressedBit = 2;

std::atomic<uint8_t> g_keys[256];

}  // namespace

namespace KeyState {

Reading Query(Key key) {
    // Clearing only the press bit keeps a Release that races with the query.
    const uint8_t bits = g_keys[key].fetch_and(static_cast<uint8_t>(~PressedBit), std::memory_order_acq_rel);
    return Reading{(bits & DownBit) != 0, (bits & PressedBit) != 0};
}

bool IsDown(Key key) { return (g_keys[key].load(std::memory_order_acquire) & DownBit) != 0; }

void Press(Key key) {
    uint8_t bits = g_keys[key].load(std::memory_order_acquire);
    // A key already down ends the loop, so a repeat does not revive a press that Query has
    // cleared. A failed exchange reloads bits and the test runs again.
    while (!(bits & DownBit) &&
           !g_keys[key].compare_exchange_weak(bits, static_cast<uint8_t>(bits | DownBit | PressedBit),
                                              std::memory_order_acq_rel)) {
    }
}

void Release(Key key) { g_keys[key].fetch_and(static_cast<uint8_t>(~DownBit), std::memory_order_acq_rel); }

void ReleaseAll() {
    for (auto& k : g_keys) k.fetch_and(static_cast<uint8_t>(~DownBit), std::memory_order_acq_rel);
}

void Clear() {
    for (auto& k : g_keys) k.store(0, std::memory_order_release);
}

}  // namespace KeyState
