// MIDI output: the device the music library plays through.
//
// A Device opens Outputs. An Output takes short messages (status |
// data1 << 8 | data2 << 16) and has a volume word: low 16 bits left, high 16
// bits right, 0..0xFFFF each. Results are the multimedia error codes below
// (0 for success), so the music library can hand them to its caller.
//
// ShortMsg is called from the timer thread while the volume calls come from
// the caller's thread: every Output must be safe for that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Midi {

enum Result : uint32_t {
    NoError = 0,
    Error = 1,          // unspecified failure
    BadDeviceId = 2,
    Allocated = 4,      // the device is in use
    InvalidHandle = 5,
    NoDriver = 6,
    NoMemory = 7,
    InvalidParam = 11,
    NoDevice = 68,      // no sound font or no audio device
};

class Output {
public:
    virtual ~Output() = default;  // closes the device
    virtual uint32_t ShortMsg(uint32_t message) = 0;
    virtual uint32_t GetVolume(uint32_t& volume) = 0;
    virtual uint32_t SetVolume(uint32_t volume) = 0;
};

class Device {
public:
    virtual ~Device() = default;
    // Opens an output into out; returns 0, or an error code (out stays empty)
    // with the reason kept for LastError.
    virtual uint32_t Open(std::unique_ptr<Output>& out) = 0;
    // Why the last Open failed, for the log.
    virtual std::string LastError() const = 0;
};

// The sixteen controller messages that silence every channel: All Sound Off
// (120) and All Notes Off (123) on channels 0..15.
void SendSilence(Output& out);

}  // namespace Midi
