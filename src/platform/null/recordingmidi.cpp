/*
 * Stands in for a MIDI device by logging messages instead of playing them. Open hands out an Out,
 * which keeps nothing but a reference back to the device, so the log and volume survive its
 * closing. The device's mutex guards that shared state, and the device must outlive its outputs
 * because their destructors write to it.
 */
#include "platform/null/recordingmidi.h"

#include "platform/clock.h"

class RecordingMidi::Out final : public Midi::Output {
public:
    explicit Out(RecordingMidi& dev) : dev_(dev) {}
    ~Out() override {
        std::lock_guard lock(dev_.mutex_);
        // A count rather than a flag, since several outputs may be open at once.
        --dev_.live_;
    }
    uint32_t ShortMsg(uint32_t message) override {
        std::lock_guard lock(dev_.mutex_);
        if (dev_.failSend_) return dev_.failSend_;
        // The clock runs under the mutex, so it must not call back into this device; a refused
        // message is not logged.
        dev_.sent_.push_back({dev_.clock_(), message});
        return Midi::NoError;
    }
    uint32_t GetVolume(uint32_t& volume) override {
        std::lock_guard lock(dev_.mutex_);
        volume = dev_.volume_;
        return Midi::NoError;
    }
    uint32_t SetVolume(uint32_t volume) override {
        std::lock_guard lock(dev_.mutex_);
        dev_.volume_ = volume;
        ++dev_.setVolumeCalls_;
        return Midi::NoError;
    }

private:
    RecordingMidi& dev_;
};

// An empty clock is replaced here, since ShortMsg calls it without a check.
RecordingMidi::RecordingMidi(std::function<uint32_t()> clock)
    : clock_(clock ? std::move(clock) : std::function<uint32_t()>([] { return Clock::Now(); })) {}

RecordingMidi::~RecordingMidi() = default;

uint32_t RecordingMidi::Open(std::unique_ptr<Midi::Output>& out) {
    std::lock_guard lock(mutex_);
    if (failOpen_) return failOpen_;
    ++opens_;
    ++live_;
    out = std::make_unique<Out>(*this);
    return Midi::NoError;
}

std::string RecordingMidi::LastError() const {
    std::lock_guard lock(mutex_);
    // Follows the current setting, so FailOpen(0) empties it even after a failed Open.
    return failOpen_ ? "the recording device was told to fail" : "";
}

void RecordingMidi::FailOpen(uint32_t code) {
    std::lock_guard lock(mutex_);
    failOpen_ = code;
}

void RecordingMidi::FailSend(uint32_t code) {
    std::lock_guard lock(mutex_);
    failSend_ = code;
}

std::vector<RecordingMidi::Sent> RecordingMidi::Messages() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

size_t RecordingMidi::Count() const {
    std::lock_guard lock(mutex_);
    return sent_.size();
}

void RecordingMidi::Clear() {
    std::lock_guard lock(mutex_);
    sent_.clear();
}

uint32_t RecordingMidi::Volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void RecordingMidi::SetVolumeWord(uint32_t v) {
    std::lock_guard lock(mutex_);
    // Bypasses SetVolumeCalls, which counts changes made through an output.
    volume_ = v;
}

int RecordingMidi::OpenCount() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

bool RecordingMidi::IsOpen() const {
    std::lock_guard lock(mutex_);
    return live_ > 0;
}

int RecordingMidi::SetVolumeCalls() const {
    std::lock_guard lock(mutex_);
    return setVolumeCalls_;
}
