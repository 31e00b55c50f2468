// MIDI output through FluidSynth: a General MIDI sound font played by
// FluidSynth's own audio driver.
//
// The volume word (low 16 bits left, high 16 bits right) becomes the synth's
// gain: full scale at 0xFFFF on both sides, the two sides averaged, since the
// synth has one master gain. The device keeps the volume between opens, as
// the system mixer keeps a MIDI device's volume.
//
// This header includes nothing from FluidSynth.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/midiout.h"

struct FluidOptions {
    std::string soundFont;    // path of the .sf2 file
    std::string audioDriver;  // FluidSynth driver name ("alsa", "pulseaudio", "file"); empty: its default
    std::string fileName;     // with the "file" driver: where the samples go
    std::string fileType;     // with the "file" driver: "raw" (16-bit stereo), "wav", ...; empty: FluidSynth's choice
};

class FluidMidi final : public Midi::Device {
public:
    // The sound font named by the environment variable WR_SOUNDFONT, else the
    // Debian General MIDI sound font; the driver named by WR_AUDIO_DRIVER,
    // else FluidSynth's default.
    static FluidOptions DefaultOptions();
    static constexpr const char* DebianSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    static constexpr float FullGain = 0.5f;

    explicit FluidMidi(FluidOptions options);
    ~FluidMidi() override;

    uint32_t Open(std::unique_ptr<Midi::Output>& out) override;
    std::string LastError() const override;

    // The gain a volume word gives.
    static float GainOf(uint32_t volume);

private:
    class Out;
    friend class Out;

    FluidOptions options_;
    mutable std::mutex mutex_;
    std::string error_;
    uint32_t volume_ = 0xFFFFFFFF;
};
