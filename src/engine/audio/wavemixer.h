// The sound-effect mixer: a looping ring of three buffers of unsigned 8-bit
// mono samples at 11025 Hz, queued on a wave output again and again, into
// which sounds are added a little ahead of the play position.
//
// Everything here runs on the window thread. The output plays the ring on
// its own thread and posts each finished buffer back to the window, which
// hands it to RefillBuffer; mixing holds the output's lock, so the device
// never reads a half-mixed sample.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/post.h"
#include "platform/waveout.h"

class WaveMixer {
public:
    static constexpr uint32_t BufferSize = 16384;
    static constexpr uint32_t BufferCount = 3;
    static constexpr uint32_t RingSize = BufferSize * BufferCount;
    // A sound starts this many samples (about 93 ms) after the play position:
    // far enough ahead that the device has not read that place yet.
    static constexpr uint32_t Lead = 1024;
    // Longest part of a sound that is mixed (about 3 s): two thirds of the
    // ring, so a sound never laps the play position.
    static constexpr uint32_t MaxSound = 32768;
    // The ring's silence, and the level samples are mixed around.
    static constexpr uint8_t Silence = 127;

    WaveMixer() = default;
    ~WaveMixer();
    WaveMixer(const WaveMixer&) = delete;
    WaveMixer& operator=(const WaveMixer&) = delete;

    // The device to open (none: no wave output). Closes an open mixer first.
    void SetDevice(Wave::Device* device);
    // The window finished buffers are posted to. A different window closes
    // an open mixer first, so the output never posts to a window that left.
    void SetWindow(PostTarget* window);
    PostTarget* Window() const { return window_; }

    // Opens the output and starts the ring playing; nothing when open. A
    // missing device or a device error shows a message box and leaves the
    // mixer closed ("No wave device !" only once a run: a machine without
    // sound plays silent). False when the mixer stays closed. A ring that
    // cannot be allocated throws xmsg "Allocation ERROR".
    bool Open();
    // Stops the output, waits until it reads no buffer, then frees the ring.
    void Close();
    bool IsOpen() const { return out_ != nullptr; }

    // Adds at most MaxSound samples into the ring, Lead samples after the
    // play position, wrapping around the ring, each sum saturating at 0 and
    // 255. Returns the ring offset the sound starts at, or -1 when nothing
    // was mixed (closed, or no samples).
    int32_t Mix(const uint8_t* samples, uint32_t size);
    // A finished buffer (device handle, buffer id): silenced and queued
    // again. 1 when it was one of this mixer's buffers, else 0.
    int RefillBuffer(uintptr_t device, intptr_t header);

    // Makes the left and right volume equal (their mean) and returns it.
    uint16_t EqualizeVolume();
    // Both channels to v.
    void SetVolume(uint16_t v);

    // The ring while open, else null.
    const uint8_t* Ring() const { return out_ ? ring_.get() : nullptr; }
    // The open output's handle (0 when closed): the wParam of its messages.
    uintptr_t DeviceHandle() const { return out_ ? out_->Handle() : 0; }

private:
    void NoDevice();

    Wave::Device* device_ = nullptr;
    PostTarget* window_ = nullptr;
    std::unique_ptr<Wave::Output> out_;
    std::unique_ptr<uint8_t[]> ring_;
    uint32_t startPosition_ = 0;
    uint32_t volume_ = 0xFFFFFFFF;  // kept while closed, set on each open
    bool noDeviceShown_ = false;
};
