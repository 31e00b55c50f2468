/*
 * Simulates a wave device whose playback is driven by Play rather than by time. Open lends out at
 * most one Out at a time, whose Write queues buffers; Play consumes the queue from the front,
 * appends the bytes to a record and posts a done message for each buffer it finishes. Queue,
 * position, volume and counters live in the device under one mutex, so the device must outlive the
 * output.
 */
#include "platform/null/recordingwave.h"

#include <algorithm>

class RecordingWave::Out final : public Wave::Output {
public:
    explicit Out(RecordingWave& dev) : dev_(dev) {}
    ~Out() override {
        std::lock_guard lock(dev_.mutex_);
        // Unplayed buffers are dropped without a done message; position, volume and the records
        // stay for the next open.
        dev_.queue_.clear();
        dev_.open_ = nullptr;
        dev_.window_ = nullptr;
    }
    uint32_t Write(const Wave::Buffer& buffer) override {
        std::lock_guard lock(dev_.mutex_);
        // Counted before the argument check, so a refused Write under Lock is a violation too.
        if (dev_.locked_) ++dev_.violations_;
        if (!buffer.data || buffer.size == 0) return Wave::InvalidParam;
        // Queues the pointer and not the bytes: Play reads them later, so they must stay valid
        // until played, reset or closed.
        dev_.queue_.push_back(buffer);
        dev_.writes_.push_back({Handle(), buffer.id, buffer.size});
        return Wave::NoError;
    }
    uint32_t Reset() override {
        std::lock_guard lock(dev_.mutex_);
        if (dev_.locked_) ++dev_.violations_;
        dev_.queue_.clear();
        // The partly played front buffer is gone, so the next one starts at its first byte;
        // position_ is left as it was.
        dev_.offset_ = 0;
        ++dev_.resets_;
        return Wave::NoError;
    }
    uint32_t GetPosition(uint32_t& samples) override {
        std::lock_guard lock(dev_.mutex_);
        samples = dev_.position_;
        return Wave::NoError;
    }
    uint32_t GetVolume(uint32_t& volume) override {
        std::lock_guard lock(dev_.mutex_);
        if (dev_.locked_) ++dev_.violations_;
        volume = dev_.volume_;
        return Wave::NoError;
    }
    uint32_t SetVolume(uint32_t volume) override {
        std::lock_guard lock(dev_.mutex_);
        if (dev_.locked_) ++dev_.violations_;
        dev_.volume_ = volume;
        return Wave::NoError;
    }
    void Lock() override {
        std::lock_guard lock(dev_.mutex_);
        if (dev_.locked_) ++dev_.violations_;
        // Only a flag: mutex_ is released on return, so calls made under Lock are counted rather
        // than blocked.
        dev_.locked_ = true;
    }
    void Unlock() override {
        std::lock_guard lock(dev_.mutex_);
        dev_.locked_ = false;
    }

private:
    RecordingWave& dev_;
};

RecordingWave::RecordingWave() = default;
RecordingWave::~RecordingWave() = default;

uint32_t RecordingWave::Count() {
    std::lock_guard lock(mutex_);
    return count_;
}

uint32_t RecordingWave::Open(std::unique_ptr<Wave::Output>& out, PostTarget* window) {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return Wave::NoDevice;
    if (failOpen_) return failOpen_;
    if (open_) return Wave::Allocated;
    auto o = std::make_unique<Out>(*this);
    // Not owned; the output's destructor sets it back to null, which lets the next Open succeed.
    open_ = o.get();
    window_ = window;
    offset_ = 0;
    ++opens_;
    out = std::move(o);
    return Wave::NoError;
}

std::string RecordingWave::LastError() const {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return "the recording device has no outputs";
    return failOpen_ ? "the recording device was told to fail" : "";
}

void RecordingWave::SetCount(uint32_t n) {
    std::lock_guard lock(mutex_);
    count_ = n;
}

void RecordingWave::FailOpen(uint32_t code) {
    std::lock_guard lock(mutex_);
    failOpen_ = code;
}

void RecordingWave::SetPosition(uint32_t samples) {
    std::lock_guard lock(mutex_);
    position_ = samples;
}

uint32_t RecordingWave::Play(uint32_t n) {
    std::vector<PostedMessage> done;
    PostTarget* window = nullptr;
    uint32_t played = 0;
    {
        std::lock_guard lock(mutex_);
        window = window_;
        while (played < n && !queue_.empty()) {
            Wave::Buffer& b = queue_.front();
            // One sample is one byte here. With buffers of 100 and 50, Play(120) takes 100, then
            // min(20, 50) = 20 and leaves offset_ at 20; a following Play(100) takes the last 30
            // and returns 30.
            const uint32_t take = std::min(n - played, b.size - offset_);
            played_.insert(played_.end(), b.data + offset_, b.data + offset_ + take);
            offset_ += take;
            played += take;
            position_ += take;
            if (offset_ == b.size) {
                done.push_back({Wave::DoneMessage, open_ ? open_->Handle() : 0, static_cast<intptr_t>(b.id)});
                queue_.pop_front();
                offset_ = 0;
            }
        }
    }
    // Posted once the mutex is free, so a window that answers by calling Write does not deadlock.
    for (const PostedMessage& m : done) PostWindowMessage(window, m.message, m.wParam, m.lParam);
    return played;
}

std::vector<RecordingWave::Queued> RecordingWave::Writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::vector<uint8_t> RecordingWave::Played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

size_t RecordingWave::QueuedCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

uint32_t RecordingWave::Volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void RecordingWave::SetVolumeWord(uint32_t v) {
    std::lock_guard lock(mutex_);
    volume_ = v;
}

int RecordingWave::OpenCount() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

bool RecordingWave::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_ != nullptr;
}

int RecordingWave::Resets() const {
    std::lock_guard lock(mutex_);
    return resets_;
}

int RecordingWave::LockViolations() const {
    std::lock_guard lock(mutex_);
    return violations_;
}
