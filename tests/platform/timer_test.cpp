// The one-shot timer thread: order, cancelling before, during and inside a
// procedure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/timer.h"

namespace {

using namespace std::chrono_literals;

// Checks the timer by handing each event a pointer to state on the test's own stack. The
// procedures write their results there through that pointer, and the test thread polls or sleeps
// before checking them. The shared fields are atomics, or a vector under a mutex, because both
// threads touch them.
struct Log {
    std::mutex m;
    std::vector<int> fired;
    std::atomic<int> count{0};
};

struct Tag {
    Log* log;
    int n;
};

void Record(uint32_t, void* user) {
    Tag* t = static_cast<Tag*>(user);
    {
        std::lock_guard lock(t->log->m);
        t->log->fired.push_back(t->n);
    }
    // Raised only after the push, so a waiter that sees count reach 3 finds three entries in
    // fired.
    ++t->log->count;
}

void WaitCount(Log& log, int n) {
    // Gives up after about a second (500 sleeps of 2 ms), so a lost event fails the checks instead
    // of hanging the test.
    for (int i = 0; i < 500 && log.count < n; ++i) std::this_thread::sleep_for(2ms);
}

TEST(ThreadTimer, FiresOnceEachInOrderOfDueTime) {
    Timer::ThreadTimer timer;
    Log log;
    Tag t1{&log, 1}, t2{&log, 2}, t3{&log, 3};
    const auto start = std::chrono::steady_clock::now();
    // Set out of due order: running them in call order would give 3, 1, 2.
    EXPECT_NE(timer.SetEvent(30, 1, Record, &t3), 0u);
    EXPECT_NE(timer.SetEvent(10, 1, Record, &t1), 0u);
    EXPECT_NE(timer.SetEvent(20, 1, Record, &t2), 0u);
    WaitCount(log, 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    // Leaves time for a repeated firing to show up as a fourth entry.
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(log.m);
    EXPECT_EQ(log.fired, (std::vector<int>{1, 2, 3}));
}

TEST(ThreadTimer, KilledEventNeverRuns) {
    Timer::ThreadTimer timer;
    Log log;
    Tag t{&log, 1};
    uint32_t id = timer.SetEvent(20, 1, Record, &t);
    EXPECT_EQ(timer.KillEvent(id), 0u);
    EXPECT_EQ(timer.KillEvent(id), uint32_t(Timer::InvalidParam));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(log.count.load(), 0);
}

struct Slow {
    std::atomic<bool> entered{false};
    std::atomic<bool> done{false};
};

void SlowProc(uint32_t, void* user) {
    Slow* s = static_cast<Slow*>(user);
    s->entered = true;
    // Keeps the procedure busy while the test calls KillEvent; a kill that did not wait would find
    // done still false.
    std::this_thread::sleep_for(60ms);
    s->done = true;
}

TEST(ThreadTimer, KillWaitsForTheRunningProcedure) {
    Timer::ThreadTimer timer;
    Slow s;
    uint32_t id = timer.SetEvent(0, 1, SlowProc, &s);
    while (!s.entered) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(timer.KillEvent(id), 0u);
    EXPECT_TRUE(s.done);
}

struct SelfKill {
    Timer::ThreadTimer* timer;
    uint32_t next = 0;
    std::atomic<int> runs{0};
    std::atomic<uint32_t> result{99};
};

void KillsItsNext(uint32_t id, void* user) {
    SelfKill* k = static_cast<SelfKill*>(user);
    // Only the first run sets and kills a follow-up, so a follow-up that ran anyway would show as
    // runs == 2.
    if (++k->runs == 1) {
        k->next = k->timer->SetEvent(5, 1, KillsItsNext, k);
        k->result = k->timer->KillEvent(k->next);  // from inside: no wait, no deadlock
        k->timer->KillEvent(id);                   // its own id: returns at once
    }
}

TEST(ThreadTimer, KillFromInsideAProcedure) {
    Timer::ThreadTimer timer;
    SelfKill k{&timer};
    timer.SetEvent(1, 1, KillsItsNext, &k);
    for (int i = 0; i < 500 && k.runs == 0; ++i) std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(k.runs.load(), 1);
    EXPECT_EQ(k.result.load(), 0u);
}

TEST(ThreadTimer, CapsAndPeriods) {
    Timer::ThreadTimer timer;
    Timer::Caps caps;
    ASSERT_EQ(timer.GetDevCaps(caps), 0u);
    EXPECT_GE(caps.periodMin, 1u);
    EXPECT_GE(caps.periodMax, caps.periodMin);
    EXPECT_EQ(timer.BeginPeriod(5), 0u);
    EXPECT_EQ(timer.EndPeriod(5), 0u);
    // The single BeginPeriod(5) is already matched, so a second end is refused.
    EXPECT_EQ(timer.EndPeriod(5), uint32_t(Timer::NoCanDo));
    EXPECT_EQ(timer.BeginPeriod(0), uint32_t(Timer::NoCanDo));
    EXPECT_EQ(timer.SetEvent(1, 1, nullptr, nullptr), 0u);
}

}  // namespace
