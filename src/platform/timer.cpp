/*
 * Runs one-shot timer procedures on one thread, which the first SetEvent starts. SetEvent files an
 * event under its due time; Run waits for the earliest, takes it out and calls its procedure, so a
 * slow procedure delays those after it. mutex_ guards the shared state and is released during the
 * call.
 */
#include "platform/timer.h"

#include <system_error>

namespace Timer {

// Waits for a running procedure to end, so it must not be called from inside one: the thread would
// join itself. Events still pending are dropped.
ThreadTimer::~ThreadTimer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

uint32_t ThreadTimer::GetDevCaps(Caps& caps) {
    caps.periodMin = PeriodMin;
    caps.periodMax = PeriodMax;
    return NoError;
}

uint32_t ThreadTimer::BeginPeriod(uint32_t period) {
    if (period < PeriodMin || period > PeriodMax) return NoCanDo;
    std::lock_guard lock(mutex_);
    ++periods_;
    return NoError;
}

uint32_t ThreadTimer::EndPeriod(uint32_t period) {
    if (period < PeriodMin || period > PeriodMax) return NoCanDo;
    std::lock_guard lock(mutex_);
    if (periods_ == 0) return NoCanDo;
    --periods_;
    return NoError;
}

uint32_t ThreadTimer::SetEvent(uint32_t delay, uint32_t resolution, Procedure proc, void* user) {
    if (!proc || delay > PeriodMax) return 0;
    const TimePoint due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
    uint32_t id;
    {
        std::lock_guard lock(mutex_);
        if (stop_) return 0;
        // The new thread blocks on mutex_ in Run until threadId_ is set.
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread(&ThreadTimer::Run, this);
            } catch (const std::system_error&) {
                return 0;
            }
            threadId_ = thread_.get_id();
        }
        id = nextId_++;
        // 0 means failure, so a wrap skips it.
        if (nextId_ == 0) nextId_ = 1;
        pending_.emplace(due, Event{id, proc, user});
    }
    wake_.notify_one();
    return id;
}

uint32_t ThreadTimer::Now() const {
    const auto t = std::chrono::steady_clock::now().time_since_epoch();
    // Wraps to 0 after 2^32 ms, about 49.7 days.
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(t).count());
}

// Once this returns, the procedure is not running, unless the caller is that procedure. The caller
// must not hold a lock the procedure needs, or the wait never ends. An id whose procedure has
// already finished gives InvalidParam.
uint32_t ThreadTimer::KillEvent(uint32_t id) {
    std::unique_lock lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->second.id == id) {
            pending_.erase(it);
            return NoError;
        }
    }
    if (id != 0 && running_ == id) {
        // From inside the procedure there is nothing to wait for.
        if (std::this_thread::get_id() != threadId_)
            finished_.wait(lock, [&] { return running_ != id; });
        return NoError;
    }
    return InvalidParam;
}

void ThreadTimer::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = pending_.begin();
        // A copy: KillEvent may erase the entry while this thread waits.
        const auto due = first->first;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        Event ev = first->second;
        pending_.erase(first);
        running_ = ev.id;
        // Unlocked so that the procedure can call SetEvent and KillEvent itself.
        lock.unlock();
        ev.proc(ev.id, ev.user);
        lock.lock();
        running_ = 0;
        finished_.notify_all();
    }
}

Service& System() {
    // Never destroyed: see the header.
    static ThreadTimer* timer = new ThreadTimer;
    return *timer;
}

}  // namespace Timer
