#include "editcore/workpool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace workpool {

namespace {

// One loop: its body, its items and how far they are taken and done.
struct Job {
    const std::function<void(size_t, size_t)>* body;
    size_t n, chunk;
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};

    // Takes and runs chunks until none is left.
    void Run() {
        for (;;) {
            const size_t first = next.fetch_add(chunk, std::memory_order_relaxed);
            if (first >= n) return;
            const size_t end = std::min(n, first + chunk);
            (*body)(first, end);
            done.fetch_add(end - first, std::memory_order_release);
        }
    }
};

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

class Pool {
public:
    static constexpr int SpinBudget = 2000;

    Pool() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned workers = std::min(cores, 16u) - 1;
        for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    size_t Threads() const { return threads_.size() + 1; }

    void For(size_t n, size_t chunk, const std::function<void(size_t, size_t)>& body) {
        Job job;
        job.body = &body;
        job.n = n;
        job.chunk = chunk;
        {
            std::lock_guard<std::mutex> lock(m_);
            current_ = &job;
            generation_.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_all();
        job.Run();
        while (job.done.load(std::memory_order_acquire) < n) Pause();
        // No worker joins from here on; those that joined are waited for,
        // since the job lives on this stack.
        {
            std::lock_guard<std::mutex> lock(m_);
            current_ = nullptr;
        }
        while (busy_.load(std::memory_order_acquire) != 0) Pause();
    }

    // Workers are woken by the first loop, not by the session: a session
    // whose work all stays on the caller costs nothing.
    void BeginSession() { sessions_.fetch_add(1); }
    void EndSession() { sessions_.fetch_sub(1); }

private:
    void Work() {
        uint64_t seen = 0;
        for (;;) {
            // While a session lives, spin a little (about a tenth of a
            // millisecond) for the next loop before sleeping: on a busy
            // machine a longer spin only takes the time from the caller.
            for (int spin = 0; spin < SpinBudget && generation_.load(std::memory_order_acquire) == seen &&
                               sessions_.load(std::memory_order_relaxed) > 0;
                 ++spin)
                Pause();
            Job* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [&] { return stop_ || generation_.load(std::memory_order_relaxed) != seen; });
                if (stop_) return;
                seen = generation_.load(std::memory_order_relaxed);
                job = current_;
                if (job) busy_.fetch_add(1, std::memory_order_relaxed);
            }
            if (!job) continue;
            job->Run();
            busy_.fetch_sub(1, std::memory_order_release);
        }
    }

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable wake_;
    std::atomic<uint64_t> generation_{0};
    std::atomic<int> sessions_{0};
    std::atomic<int> busy_{0};
    Job* current_ = nullptr;  // under m_
    bool stop_ = false;       // under m_
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

size_t Threads() { return ThePool().Threads(); }

void ForChunks(size_t n, size_t chunk, const std::function<void(size_t, size_t)>& body) {
    if (n == 0) return;
    chunk = std::max<size_t>(chunk, 1);
    if (n <= chunk || ThePool().Threads() == 1) {
        body(0, n);
        return;
    }
    ThePool().For(n, chunk, body);
}

Session::Session() { ThePool().BeginSession(); }
Session::~Session() { ThePool().EndSession(); }

}  // namespace workpool
