/*
 * Keeps a ring of samples playing without end and adds sound effects to it while it plays. Open
 * queues the whole ring on the output; from then on each buffer that comes back through
 * RefillBuffer is silenced and queued again, so Mix only has to find the right offset and add.
 * Both touch the ring under the output's lock. A set out_ means open, and the ring has to outlive
 * the output that reads it.
 */
#include "engine/audio/wavemixer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/except.h"
#include "platform/prompt.h"

namespace {

void Error(const char* text) { ShowPrompt(text, "ERROR", PromptButtons::Ok, PromptIcon::Stop); }

// r[i] + a[i] - Silence, kept within 0..255. The sound never lies inside
// the ring (restrict), and runs of a fixed length let the compiler turn the
// loop into vector code at -O2 already.
void AddRun(uint8_t* __restrict r, const uint8_t* __restrict a, uint32_t len) {
    for (uint32_t i = 0; i < len; ++i) {
        // Both operands sit around Silence, so one Silence is taken off the sum: 127 + 127 gives
        // 127 again, while 200 + 200 gives 273 and is cut to 255.
        int v = int(r[i]) + int(a[i]) - WaveMixer::Silence;
        v = v < 0 ? 0 : v;
        v = v > 255 ? 255 : v;
        r[i] = static_cast<uint8_t>(v);
    }
}

void AddSaturating(uint8_t* ring, const uint8_t* s, uint32_t n) {
    constexpr uint32_t Run = 64;
    uint32_t i = 0;
    for (; i + Run <= n; i += Run) AddRun(ring + i, s + i, Run);
    AddRun(ring + i, s + i, n - i);
}

}  // namespace

WaveMixer::~WaveMixer() { Close(); }

void WaveMixer::SetDevice(Wave::Device* device) {
    if (device == device_) return;
    Close();
    device_ = device;
}

void WaveMixer::SetWindow(PostTarget* window) {
    if (window == window_) return;
    Close();
    window_ = window;
}

void WaveMixer::NoDevice() {
    if (noDeviceShown_) return;
    noDeviceShown_ = true;
    std::fprintf(stderr, "Sound effects: no audio output (%s); the game plays silent.\n",
                 device_ ? device_->LastError().c_str() : "none installed");
    Error("No wave device !");
}

bool WaveMixer::Open() {
    if (out_) return true;
    if (!device_ || device_->Count() == 0) {
        NoDevice();
        return false;
    }
    ring_.reset(new (std::nothrow) uint8_t[RingSize]);
    if (!ring_) throw xmsg("Allocation ERROR");
    std::memset(ring_.get(), Silence, RingSize);

    std::unique_ptr<Wave::Output> out;
    const uint32_t r = device_->Open(out, window_);
    if (r != Wave::NoError || !out) {
        ring_.reset();
        if (r == Wave::NoDevice) {
            NoDevice();
        } else {
            std::fprintf(stderr, "Sound effects: %s\n", device_->LastError().c_str());
            Error("Can't open wave device !");
        }
        return false;
    }

    // Read before any buffer is queued, so that Mix can subtract it and get offset 0 for the
    // ring's first sample.
    out->GetPosition(startPosition_);
    out->SetVolume(volume_);
    for (uint32_t k = 0; k < BufferCount; ++k) {
        if (out->Write({ring_.get() + k * BufferSize, BufferSize, k}) != Wave::NoError) {
            Error("Can't prepare wave buffers !");
            out->Reset();
            out.reset();
            ring_.reset();
            return false;
        }
    }
    // Stored only now that all buffers are queued: until here IsOpen stays false. EqualizeVolume
    // needs it set to ask the output for its volume.
    out_ = std::move(out);
    EqualizeVolume();
    return true;
}

void WaveMixer::Close() {
    // Closed first, so that a done message arriving meanwhile is refused.
    std::unique_ptr<Wave::Output> out = std::move(out_);
    if (!out) return;
    out->Reset();
    out.reset();  // returns once the device has let go of the ring
    ring_.reset();
}

int32_t WaveMixer::Mix(const uint8_t* samples, uint32_t size) {
    if (!out_ || !samples || size == 0) return -1;
    const uint32_t n = std::min(size, MaxSound);
    Wave::OutputLock lock(*out_);
    uint32_t position = 0;
    out_->GetPosition(position);
    // A position 48500 past the start gives (48500 + 1024) % 49152 = 372, so the sound begins near
    // the ring's start.
    const uint32_t start = (position - startPosition_ + Lead) % RingSize;
    // Two straight runs, up to the ring's end and on from its start.
    const uint32_t first = std::min(n, RingSize - start);
    AddSaturating(ring_.get() + start, samples, first);
    AddSaturating(ring_.get(), samples + first, n - first);
    return static_cast<int32_t>(start);
}

int WaveMixer::RefillBuffer(uintptr_t device, intptr_t header) {
    // The handle test drops messages from an output other than the open one; header is the index k
    // that Open passed to Write.
    if (!out_ || device != out_->Handle() || header < 0 || header >= intptr_t(BufferCount)) return 0;
    const auto k = static_cast<uint32_t>(header);
    uint8_t* data = ring_.get() + k * BufferSize;
    {
        Wave::OutputLock lock(*out_);
        // Without this the sounds mixed into the buffer would be heard again on the next lap.
        std::memset(data, Silence, BufferSize);
    }
    out_->Write({data, BufferSize, k});
    return 1;
}

uint16_t WaveMixer::EqualizeVolume() {
    if (out_) out_->GetVolume(volume_);
    const uint32_t left = volume_ & 0xFFFF;
    const uint32_t right = volume_ >> 16;
    // 0x4000 and 0x8000 become 0x6000 on both sides; the sum is formed in 32 bits, so it cannot
    // overflow.
    if (left != right) SetVolume(static_cast<uint16_t>((left + right) / 2));
    return static_cast<uint16_t>(volume_ & 0xFFFF);
}

void WaveMixer::SetVolume(uint16_t v) {
    volume_ = uint32_t(v) | uint32_t(v) << 16;
    if (out_) out_->SetVolume(volume_);
}
