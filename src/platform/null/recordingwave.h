// A wave device for tests: keeps every buffer queued to it, plays them only
// when told to (Play), and lets a test set the play position outright.
//
// Play copies what it plays into Played() and posts the done message of
// each finished buffer to the output's window, as a real device would.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/waveout.h"

class RecordingWave final : public Wave::Device {
public:
    struct Queued {
        uintptr_t handle;
        uint32_t id;
        uint32_t size;
        bool operator==(const Queued&) const = default;
    };

    RecordingWave();
    ~RecordingWave() override;

    uint32_t Count() override;
    uint32_t Open(std::unique_ptr<Wave::Output>& out, PostTarget* window) override;
    std::string LastError() const override;

    // Pretends the machine has this many outputs (1 at first).
    void SetCount(uint32_t n);
    // Makes the next opens fail with this code (0: succeed again).
    void FailOpen(uint32_t code);

    // Sets the position (samples); it carries over to the next open.
    void SetPosition(uint32_t samples);
    // Plays up to n samples of the queued buffers; returns how many it played.
    uint32_t Play(uint32_t n);

    std::vector<Queued> Writes() const;      // every Write so far, oldest first
    std::vector<uint8_t> Played() const;     // every sample Play has played
    size_t QueuedCount() const;              // buffers waiting now
    uint32_t Volume() const;
    void SetVolumeWord(uint32_t v);
    int OpenCount() const;                   // successful opens so far
    bool IsOpen() const;
    int Resets() const;
    // Writes, Resets and volume calls made while the output was locked.
    int LockViolations() const;

private:
    class Out;
    friend class Out;

    mutable std::mutex mutex_;
    Out* open_ = nullptr;
    PostTarget* window_ = nullptr;
    std::deque<Wave::Buffer> queue_;
    uint32_t offset_ = 0;  // into the front buffer
    uint32_t position_ = 0;
    std::vector<Queued> writes_;
    std::vector<uint8_t> played_;
    uint32_t count_ = 1;
    uint32_t failOpen_ = 0;
    uint32_t volume_ = 0xFFFFFFFF;
    int opens_ = 0;
    int resets_ = 0;
    int violations_ = 0;
    bool locked_ = false;
};
