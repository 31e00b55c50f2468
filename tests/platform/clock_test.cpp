/*
 * Checks that the millisecond clock moves forward and that a test can put a manual source in its
 * place; scoped sources nest, and each one restores its predecessor when it ends.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/null/manual_clock.h"

TEST(Clock, SystemClockIsMonotonic) {
    uint32_t a = Clock::Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    uint32_t b = Clock::Now();
    uint32_t diff = b - a;
    // One less than the 5 ms slept, since both readings are whole milliseconds.
    EXPECT_GE(diff, 4u);
    EXPECT_LT(diff, 60000u);
}

TEST(Clock, ManualSourceReplacesAndRestores) {
    ManualClock manual(0xFFFFFFF0u);
    {
        Clock::ScopedSource use(manual);
        EXPECT_EQ(Clock::Now(), 0xFFFFFFF0u);
        manual.Advance(0x20);  // wraps like the 32-bit system timer
        EXPECT_EQ(Clock::Now(), 0x10u);
        EXPECT_EQ(Clock::Now() - 0xFFFFFFF0u, 0x20u);
        ManualClock inner(7);
        {
            Clock::ScopedSource nested(inner);
            EXPECT_EQ(Clock::Now(), 7u);
        }
        EXPECT_EQ(Clock::Now(), 0x10u);
        manual.Set(1000);
        EXPECT_EQ(Clock::Now(), 1000u);
    }
    // Install hands back the source it replaces, so null shows that the scopes left none behind.
    EXPECT_EQ(Clock::Install(nullptr), nullptr);  // the system clock is back
    uint32_t sys = Clock::System().Now();
    EXPECT_LT(Clock::Now() - sys, 1000u);
}
