#include "platform/sdl/sdlwave.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// SDL's callback asks for this many frames at a time (about 46 ms).
constexpr Uint16 CallbackFrames = 512;
constexpr uint8_t PlayedSilence = 127;
// Buffers an output holds at once; a fixed ring, so SDL's thread never
// allocates or frees.
constexpr uint32_t MaxQueued = 16;
}  // namespace

class SdlWave::Out final : public Wave::Output {
public:
    explicit Out(PostTarget* window) : window_(window) {}

    ~Out() override {
        // Returns once SDL's audio thread has ended: after it no callback
        // runs, and the buffers are the caller's again.
        if (id_) SDL_CloseAudioDevice(id_);
    }

    uint32_t OpenDevice(std::string& error) {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(Wave::SampleRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = CallbackFrames;
        want.callback = &Out::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts from this format to the device's.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id_ == 0) {
            error = std::string("SDL could not open an audio device: ") + SDL_GetError();
            return SDL_GetNumAudioDevices(0) <= 0 ? Wave::NoDevice : Wave::Error;
        }
        return Wave::NoError;
    }

    uint32_t Write(const Wave::Buffer& buffer) override {
        if (!buffer.data || buffer.size == 0) return Wave::InvalidParam;
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            if (count_ == MaxQueued) return Wave::StillPlaying;
            queue_[(head_ + count_++) % MaxQueued] = buffer;
            first = !playing_;
            playing_ = true;
        }
        // The device starts with the first buffer, so that what it plays
        // from the start is the queue and the position counts from there.
        if (first) SDL_PauseAudioDevice(id_, 0);
        return Wave::NoError;
    }

    uint32_t Reset() override {
        std::lock_guard lock(mutex_);
        count_ = 0;
        offset_ = 0;
        return Wave::NoError;
    }

    uint32_t GetPosition(uint32_t& samples) override {
        samples = position_.load(std::memory_order_acquire);
        return Wave::NoError;
    }

    uint32_t GetVolume(uint32_t& volume) override {
        std::lock_guard lock(mutex_);
        volume = volume_;
        return Wave::NoError;
    }

    uint32_t SetVolume(uint32_t volume) override {
        std::lock_guard lock(mutex_);
        volume_ = volume;
        return Wave::NoError;
    }

    void Lock() override { mutex_.lock(); }
    void Unlock() override { mutex_.unlock(); }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int len) {
        static_cast<Out*>(self)->Fill(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
    }

    void Fill(int16_t* out, uint32_t frames) {
        uint32_t doneIds[Wave::SampleRate / CallbackFrames + 4];
        uint32_t doneCount = 0;
        uint32_t filled = 0;
        {
            std::lock_guard lock(mutex_);
            const auto left = static_cast<uint16_t>(volume_ & 0xFFFF);
            const auto right = static_cast<uint16_t>(volume_ >> 16);
            // Stops at a full list of finished buffers rather than lose one.
            while (filled < frames && count_ > 0 && doneCount < std::size(doneIds)) {
                const Wave::Buffer& b = queue_[head_];
                const uint32_t take = std::min(frames - filled, b.size - offset_);
                uint8_t* src = b.data + offset_;
                for (uint32_t i = 0; i < take; ++i) {
                    out[2 * (filled + i)] = Convert(src[i], left);
                    out[2 * (filled + i) + 1] = Convert(src[i], right);
                }
                std::memset(src, PlayedSilence, take);
                offset_ += take;
                filled += take;
                position_.fetch_add(take, std::memory_order_release);
                if (offset_ == b.size) {
                    doneIds[doneCount++] = b.id;
                    head_ = (head_ + 1) % MaxQueued;
                    --count_;
                    offset_ = 0;
                }
            }
        }
        // Nothing queued: true silence, and the position stands still.
        std::memset(out + 2 * filled, 0, (frames - filled) * 4);
        for (uint32_t i = 0; i < doneCount; ++i) PostWindowMessage(window_, Wave::DoneMessage, Handle(), doneIds[i]);
    }

    PostTarget* const window_;
    SDL_AudioDeviceID id_ = 0;
    std::mutex mutex_;  // the queue, the buffers' bytes while queued, the volume
    Wave::Buffer queue_[MaxQueued];
    uint32_t head_ = 0, count_ = 0;
    uint32_t offset_ = 0;  // into the front buffer
    bool playing_ = false;
    uint32_t volume_ = 0xFFFFFFFF;
    std::atomic<uint32_t> position_{0};
};

std::string SdlWave::DefaultDriver() {
    const char* v = std::getenv("WR_AUDIO_DRIVER");
    return v ? v : "";
}

bool SdlWave::HasDriver(const std::string& name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (name == SDL_GetAudioDriver(i)) return true;
    return false;
}

SdlWave::SdlWave(std::string driver) : driver_(std::move(driver)) {}

SdlWave::~SdlWave() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlWave::Start() {
    std::lock_guard lock(mutex_);
    if (tried_) return started_;
    tried_ = true;
    // A named driver wins over SDL_AUDIODRIVER from the environment; SDL
    // reads the hint only here, so it is dropped again at once.
    if (!driver_.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver_.c_str(), SDL_HINT_OVERRIDE);
    const int r = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver_.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (r != 0) {
        error_ = std::string("SDL has no audio") + (driver_.empty() ? "" : " driver \"" + driver_ + "\"") + ": " +
                 SDL_GetError();
        return false;
    }
    started_ = true;
    return true;
}

uint32_t SdlWave::Count() { return Start() ? 1 : 0; }

uint32_t SdlWave::Open(std::unique_ptr<Wave::Output>& out, PostTarget* window) {
    if (!Start()) return Wave::NoDevice;
    auto o = std::make_unique<Out>(window);
    std::string error;
    const uint32_t r = o->OpenDevice(error);
    if (r != Wave::NoError) {
        std::lock_guard lock(mutex_);
        error_ = error;
        return r;
    }
    out = std::move(o);
    return Wave::NoError;
}

std::string SdlWave::LastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

int16_t SdlWave::Convert(uint8_t sample, uint16_t volume) {
    const int32_t s = (int32_t(sample) - 128) * 256;
    const int32_t gain = volume == 0xFFFF ? 65536 : volume;
    return static_cast<int16_t>((int64_t(s) * gain) >> 16);
}
