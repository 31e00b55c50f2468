// Wave output through SDL2's audio: one SDL device per output, fed by SDL's
// callback from the queued buffers.
//
// SDL is asked for signed 16-bit stereo at 11025 Hz and converts to what
// the machine plays. The callback copies the queued 8-bit samples, scaled
// by the volume word (left and right apart), and leaves silence (127) in
// what it has played; it mixes nothing and posts each finished buffer to the
// window. The position is an atomic count of the samples taken from buffers.
//
// The driver is SDL's choice unless one is named: the constructor's
// argument, else $WR_AUDIO_DRIVER, else SDL's own SDL_AUDIODRIVER. When SDL
// has no audio output, Count is 0 and the reason is kept for LastError.
//
// This header includes nothing from SDL.
#pragma once

#include <mutex>
#include <string>

#include "platform/waveout.h"

class SdlWave final : public Wave::Device {
public:
    // $WR_AUDIO_DRIVER, or empty.
    static std::string DefaultDriver();
    // Whether this SDL was built with the named audio driver ("disk", "dummy").
    static bool HasDriver(const std::string& name);

    explicit SdlWave(std::string driver = DefaultDriver());
    ~SdlWave() override;  // ends SDL's audio when this device started it

    uint32_t Count() override;
    uint32_t Open(std::unique_ptr<Wave::Output>& out, PostTarget* window) override;
    std::string LastError() const override;

    // The 16-bit sample one 8-bit sample gives at a channel volume 0..0xFFFF.
    static int16_t Convert(uint8_t sample, uint16_t volume);

private:
    class Out;
    bool Start();  // SDL's audio, once; false when it has none

    std::string driver_;
    mutable std::mutex mutex_;
    std::string error_;
    bool tried_ = false;
    bool started_ = false;
};
