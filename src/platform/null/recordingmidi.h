// A MIDI device for tests: keeps every short message with the time it was
// sent, and the volume word, across opens (like a system mixer would).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midiout.h"

class RecordingMidi final : public Midi::Device {
public:
    struct Sent {
        uint32_t time;     // the clock's reading when sent
        uint32_t message;
        bool operator==(const Sent&) const = default;
    };

    // The clock defaults to the platform millisecond clock.
    explicit RecordingMidi(std::function<uint32_t()> clock = {});
    ~RecordingMidi() override;

    uint32_t Open(std::unique_ptr<Midi::Output>& out) override;
    std::string LastError() const override;

    // Makes the next opens fail with this code (0: succeed again).
    void FailOpen(uint32_t code);
    // Makes ShortMsg fail with this code from now on (0: succeed).
    void FailSend(uint32_t code);

    std::vector<Sent> Messages() const;
    size_t Count() const;
    void Clear();
    uint32_t Volume() const;
    void SetVolumeWord(uint32_t v);
    int OpenCount() const;   // successful opens so far
    bool IsOpen() const;     // an output is open now
    int SetVolumeCalls() const;

private:
    class Out;
    friend class Out;

    mutable std::mutex mutex_;
    std::function<uint32_t()> clock_;
    std::vector<Sent> sent_;
    uint32_t volume_ = 0xFFFFFFFF;
    uint32_t failOpen_ = 0;
    uint32_t failSend_ = 0;
    int opens_ = 0;
    int live_ = 0;
    int setVolumeCalls_ = 0;
};
