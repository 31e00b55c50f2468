// Wave output: the stream the sound-effect mixer plays through.
//
// A Device opens Outputs that play unsigned 8-bit mono samples at 11025 Hz.
// The caller queues buffers it owns; the output plays them in order, in
// place, and reports each one done by posting DoneMessage to the window it
// was opened with (wParam the output's Handle, lParam the buffer's id). The
// window's thread handles that message later; nothing is mixed or refilled
// on the device's own thread.
//
// The position counts the samples played from queued buffers since the
// output was opened: it does not move while nothing is queued, so a ring of
// buffers queued again and again keeps the position and the ring in step.
//
// Locking: the device reads the buffers on its own thread, under the
// output's lock. Code that writes into a queued buffer holds Lock() around
// the write (and around the position read it writes relative to); Write,
// Reset and the volume calls take the lock themselves and must not be called
// while it is held.
//
// The volume word holds the left volume in its low 16 bits and the right in
// its high 16 bits, 0..0xFFFF each, full scale at 0xFFFF.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/post.h"

namespace Wave {

inline constexpr uint32_t SampleRate = 11025;
// The message a finished buffer posts to the output's window.
inline constexpr uint32_t DoneMessage = 0x3BD;

enum Result : uint32_t {
    NoError = 0,
    Error = 1,
    BadDeviceId = 2,
    Allocated = 4,
    InvalidHandle = 5,
    NoDriver = 6,
    NoMemory = 7,
    InvalidParam = 11,
    StillPlaying = 33,
    NoDevice = 68,  // no audio output on this machine
};

// A block of samples, owned by the caller.
struct Buffer {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t id = 0;  // reported back when the buffer is done
};

class Output {
public:
    // Stops playing and closes; returns only when the device reads no buffer
    // any more, so the buffers may be freed after it.
    virtual ~Output() = default;

    // Queues a buffer behind the others. The output reads buffer.data until
    // it reports the buffer done, or until Reset or the output is gone; the
    // bytes it has played may be overwritten with silence. StillPlaying when
    // the output holds as many buffers as it can (at least 16).
    virtual uint32_t Write(const Buffer& buffer) = 0;
    // Stops playing and drops every queued buffer, reporting none of them.
    // When it returns the device reads no buffer.
    virtual uint32_t Reset() = 0;
    // Samples played since the output was opened.
    virtual uint32_t GetPosition(uint32_t& samples) = 0;
    virtual uint32_t GetVolume(uint32_t& volume) = 0;
    virtual uint32_t SetVolume(uint32_t volume) = 0;

    // Holds the device off the buffers (see above). Does not nest.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // The value done messages carry as wParam: unique among the outputs of
    // this process, so a late message from a closed output names no other.
    uintptr_t Handle() const { return handle_; }

protected:
    Output();

private:
    uintptr_t handle_;
};

// Lock() for a scope.
class OutputLock {
public:
    explicit OutputLock(Output& out) : out_(out) { out_.Lock(); }
    ~OutputLock() { out_.Unlock(); }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    Output& out_;
};

class Device {
public:
    virtual ~Device() = default;
    // How many outputs the machine has; 0 when there is no audio output.
    virtual uint32_t Count() = 0;
    // Opens an output that reports to window (none: reports go nowhere);
    // returns 0, or an error code (out stays empty) with the reason kept for
    // LastError. NoDevice means there is no audio output at all.
    virtual uint32_t Open(std::unique_ptr<Output>& out, PostTarget* window) = 0;
    virtual std::string LastError() const = 0;
};

}  // namespace Wave
