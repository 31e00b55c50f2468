/*
 * Runs scheduled procedures against a counter that Advance alone moves, with no thread or real
 * waiting. SetEvent queues an event with its absolute due time, KillEvent removes one still
 * queued, and Advance takes due events off the queue and calls them. One mutex guards the queue,
 * the clock and the scripted failures, and it is let go while a procedure runs.
 */
#include "platform/null/manualtimer.h"

#include <algorithm>

ManualTimer::ManualTimer(Timer::Caps caps) : caps_(caps) {}

uint32_t ManualTimer::GetDevCaps(Timer::Caps& caps) {
    std::lock_guard lock(mutex_);
    if (failCaps_) return failCaps_;
    caps = caps_;
    return Timer::NoError;
}

uint32_t ManualTimer::BeginPeriod(uint32_t period) {
    std::lock_guard lock(mutex_);
    if (failBegin_) return failBegin_;
    ++periods_;
    return Timer::NoError;
}

uint32_t ManualTimer::EndPeriod(uint32_t period) {
    std::lock_guard lock(mutex_);
    if (periods_ == 0) return Timer::NoCanDo;
    --periods_;
    return Timer::NoError;
}

uint32_t ManualTimer::SetEvent(uint32_t delay, uint32_t resolution, Timer::Procedure proc, void* user) {
    std::lock_guard lock(mutex_);
    // Recorded before the failure check, so Sets also lists calls that were refused.
    sets_.push_back({now_, delay, resolution});
    if (failAfter_ == 0) return 0;
    // With failAfter_ at 2, two calls succeed and the third returns 0; a negative value is never
    // counted down.
    if (failAfter_ > 0) --failAfter_;
    uint32_t id = nextId_++;
    pending_.push_back({id, now_ + delay + lateness_, proc, user});
    return id;
}

uint32_t ManualTimer::KillEvent(uint32_t id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Event& e) { return e.id == id; });
    if (it == pending_.end()) return Timer::InvalidParam;
    pending_.erase(it);
    return Timer::NoError;
}

uint32_t ManualTimer::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualTimer::Advance(uint32_t ms) {
    std::unique_lock lock(mutex_);
    const uint32_t start = now_;
    for (;;) {
        // The earliest event due within the step; equal times in the order set.
        auto best = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            // Distances from start are unsigned, so the order survives wrap-around: with start
            // 0xFFFFFFF0 and due 0x10 the distance is 32.
            if (it->due - start > ms) continue;
            if (best == pending_.end() || it->due - start < best->due - start) best = it;
        }
        if (best == pending_.end()) break;
        Event ev = *best;
        pending_.erase(best);
        now_ = ev.due;
        // The procedure may call SetEvent or KillEvent, which take this same mutex; the search
        // then starts over because the queue may have changed.
        lock.unlock();
        ev.proc(ev.id, ev.user);
        lock.lock();
    }
    now_ = start + ms;
}

void ManualTimer::SetLateness(uint32_t ms) {
    std::lock_guard lock(mutex_);
    lateness_ = ms;
}

void ManualTimer::SetCaps(Timer::Caps caps) {
    std::lock_guard lock(mutex_);
    caps_ = caps;
}

void ManualTimer::FailCaps(uint32_t code) {
    std::lock_guard lock(mutex_);
    failCaps_ = code;
}

void ManualTimer::FailBeginPeriod(uint32_t code) {
    std::lock_guard lock(mutex_);
    failBegin_ = code;
}

void ManualTimer::FailSetEventAfter(int successes) {
    std::lock_guard lock(mutex_);
    failAfter_ = successes;
}

size_t ManualTimer::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

int ManualTimer::OpenPeriods() const {
    std::lock_guard lock(mutex_);
    return periods_;
}

std::vector<ManualTimer::Set> ManualTimer::Sets() const {
    std::lock_guard lock(mutex_);
    return sets_;
}
