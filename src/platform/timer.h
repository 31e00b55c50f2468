// The one-shot timer: events that call a procedure once, after a delay in
// milliseconds, on the timer's own thread.
//
// Results are the multimedia timer codes (0 for success). Killing an event
// guarantees that its procedure is not running and will not run once
// KillEvent returns; called from inside the procedure itself, KillEvent does
// not wait (the procedure is the caller).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace Timer {

enum Result : uint32_t {
    NoError = 0,
    InvalidParam = 11,
    NoCanDo = 97,  // the request cannot be met
};

struct Caps {
    uint32_t periodMin = 0;  // smallest supported period, ms
    uint32_t periodMax = 0;  // largest supported period, ms
};

using Procedure = void (*)(uint32_t id, void* user);

class Service {
public:
    virtual ~Service() = default;
    virtual uint32_t GetDevCaps(Caps& caps) = 0;
    virtual uint32_t BeginPeriod(uint32_t period) = 0;
    virtual uint32_t EndPeriod(uint32_t period) = 0;
    // Sets a one-shot event; returns its id, or 0 when none can be set.
    virtual uint32_t SetEvent(uint32_t delay, uint32_t resolution, Procedure proc, void* user) = 0;
    virtual uint32_t KillEvent(uint32_t id) = 0;
    // The timer's clock in milliseconds, wrapping; a delay set at this reading
    // falls due at reading + delay. Callers that keep a schedule compare
    // readings by their difference.
    virtual uint32_t Now() const = 0;
};

// A timer thread on the steady clock. The thread starts with the first event
// and stops when the object is destroyed (pending events are dropped).
class ThreadTimer final : public Service {
public:
    ThreadTimer() = default;
    ~ThreadTimer() override;
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    uint32_t GetDevCaps(Caps& caps) override;
    uint32_t BeginPeriod(uint32_t period) override;
    uint32_t EndPeriod(uint32_t period) override;
    uint32_t SetEvent(uint32_t delay, uint32_t resolution, Procedure proc, void* user) override;
    uint32_t KillEvent(uint32_t id) override;
    uint32_t Now() const override;

    static constexpr uint32_t PeriodMin = 1;
    static constexpr uint32_t PeriodMax = 1000000;

private:
    struct Event {
        uint32_t id;
        Procedure proc;
        void* user;
    };
    using TimePoint = std::chrono::steady_clock::time_point;

    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;     // the thread: a new event or stop
    std::condition_variable finished_; // killers: the running procedure returned
    std::multimap<TimePoint, Event> pending_;
    std::thread thread_;
    std::thread::id threadId_;
    uint32_t nextId_ = 1;
    uint32_t running_ = 0;  // id of the procedure being run, 0 none
    uint32_t periods_ = 0;  // BeginPeriod calls not yet ended
    bool stop_ = false;
};

// The process's timer thread. It lives until the process ends, so that a
// procedure may still run while other objects are destroyed at exit.
Service& System();

}  // namespace Timer
