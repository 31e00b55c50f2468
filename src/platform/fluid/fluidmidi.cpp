/*
 * Plays MIDI short messages on a FluidSynth synthesizer that feeds its own audio driver. Open
 * makes the settings, the synth and the driver in that order and hands them to an Out; when a step
 * fails it deletes what exists so far and stores a reason for LastError. Out turns messages into
 * synth calls and writes volume changes back to the device, so the next Open starts at the same
 * gain. An Out refers to its device, which must therefore outlive it.
 */
#include "platform/fluid/fluidmidi.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>

namespace {

// FluidSynth reports through one process-wide log: its errors are kept for
// the reason an open failed; warnings and chatter are dropped.
std::mutex g_logMutex;
std::string g_lastFluidError;

void KeepError(int, const char* message, void*) {
    std::lock_guard lock(g_logMutex);
    g_lastFluidError = message ? message : "";
}

void Quiet(int, const char*, void*) {}

void SetUpLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, KeepError, nullptr);
        fluid_set_log_function(FLUID_ERR, KeepError, nullptr);
        fluid_set_log_function(FLUID_WARN, Quiet, nullptr);
        fluid_set_log_function(FLUID_INFO, Quiet, nullptr);
        fluid_set_log_function(FLUID_DBG, Quiet, nullptr);
    });
}

// Hands over the stored error and forgets it, so one error is reported once. The explicit clear is
// needed because a moved-from string has no guaranteed content.
std::string TakeFluidError() {
    std::lock_guard lock(g_logMutex);
    std::string e = std::move(g_lastFluidError);
    g_lastFluidError.clear();
    return e;
}

}  // namespace

class FluidMidi::Out final : public Midi::Output {
public:
    Out(FluidMidi& dev, fluid_settings_t* settings, fluid_synth_t* synth, fluid_audio_driver_t* driver)
        : dev_(dev), settings_(settings), synth_(synth), driver_(driver) {}
    ~Out() override {
        // The driver goes first because its audio thread pulls samples from the synth; the
        // settings go last because the other two were made from them.
        delete_fluid_audio_driver(driver_);
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    uint32_t ShortMsg(uint32_t message) override {
        // Data bytes are cut to seven bits. For example, 0x007F3C90 gives status 0x90, so channel
        // 0, with d1 = 60 and d2 = 127: a note-on at full velocity.
        const int status = message & 0xFF, d1 = (message >> 8) & 0x7F, d2 = (message >> 16) & 0x7F;
        const int ch = status & 15;
        switch (status & 0xF0) {
            case 0x80: fluid_synth_noteoff(synth_, ch, d1); break;
            case 0x90:
                // In MIDI a note-on with velocity 0 means note-off.
                if (d2 == 0)
                    fluid_synth_noteoff(synth_, ch, d1);
                else
                    fluid_synth_noteon(synth_, ch, d1, d2);
                break;
            case 0xA0: fluid_synth_key_pressure(synth_, ch, d1, d2); break;
            case 0xB0: fluid_synth_cc(synth_, ch, d1, d2); break;
            case 0xC0: fluid_synth_program_change(synth_, ch, d1); break;
            case 0xD0: fluid_synth_channel_pressure(synth_, ch, d1); break;
            // The bend has 14 bits with d1 as the low seven: d1 = 0 and d2 = 64 give 8192, the
            // centre.
            case 0xE0: fluid_synth_pitch_bend(synth_, ch, d1 | (d2 << 7)); break;
            default: break;  // system messages: nothing to play
        }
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
        fluid_synth_set_gain(synth_, GainOf(volume));
        return Midi::NoError;
    }

private:
    FluidMidi& dev_;
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    fluid_audio_driver_t* driver_;
};

FluidOptions FluidMidi::DefaultOptions() {
    FluidOptions o;
    const char* font = std::getenv("WR_SOUNDFONT");
    // An empty variable counts as unset, here and for the driver.
    o.soundFont = (font && *font) ? font : DebianSoundFont;
    const char* driver = std::getenv("WR_AUDIO_DRIVER");
    if (driver && *driver) o.audioDriver = driver;
    return o;
}

FluidMidi::FluidMidi(FluidOptions options) : options_(std::move(options)) { SetUpLog(); }

FluidMidi::~FluidMidi() = default;

float FluidMidi::GainOf(uint32_t volume) {
    const uint32_t left = volume & 0xFFFF, right = volume >> 16;
    // The sum is at most 131070, so it cannot overflow. 0xFFFFFFFF gives 0.5, and 0x0000FFFF, with
    // one side silent, gives 0.25.
    return FullGain * static_cast<float>(left + right) / (2.0f * 65535.0f);
}

std::string FluidMidi::LastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

uint32_t FluidMidi::Open(std::unique_ptr<Midi::Output>& out) {
    // Stores the reason, with FluidSynth's own message in brackets if there is one, and passes the
    // code through. It locks mutex_, so it must not be called with that lock held.
    auto fail = [&](uint32_t code, std::string why) {
        std::string detail = TakeFluidError();
        if (!detail.empty()) why += " (" + detail + ")";
        std::lock_guard lock(mutex_);
        error_ = std::move(why);
        return code;
    };
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing.
    if (options_.soundFont.empty() || !std::filesystem::is_regular_file(options_.soundFont, ec))
        return fail(Midi::NoDevice, "no sound font at \"" + options_.soundFont + "\"");

    // Drops errors logged earlier, so that a failure below is not blamed on them.
    TakeFluidError();
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return fail(Midi::NoMemory, "FluidSynth settings could not be made");
    auto setstr = [&](const char* key, const std::string& value) {
        // An empty value leaves FluidSynth's default in place and counts as success.
        return value.empty() || fluid_settings_setstr(settings, key, value.c_str()) == FLUID_OK;
    };
    if (!setstr("audio.driver", options_.audioDriver) || !setstr("audio.file.name", options_.fileName) ||
        !setstr("audio.file.type", options_.fileType)) {
        delete_fluid_settings(settings);
        return fail(Midi::BadDeviceId, "FluidSynth does not know the audio driver \"" + options_.audioDriver + "\"");
    }
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        return fail(Midi::NoMemory, "the FluidSynth synthesizer could not be made");
    }
    if (fluid_synth_sfload(synth, options_.soundFont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return fail(Midi::NoDevice, "the sound font \"" + options_.soundFont + "\" could not be loaded");
    }
    uint32_t volume;
    {
        // The lock ends with this block because the code below locks the same non-recursive mutex
        // again.
        std::lock_guard lock(mutex_);
        volume = volume_;
    }
    fluid_synth_set_gain(synth, GainOf(volume));
    fluid_audio_driver_t* driver = new_fluid_audio_driver(settings, synth);
    if (!driver) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return fail(Midi::NoDevice, "no audio device for music");
    }
    // From here the Out owns all three objects and its destructor frees them.
    out = std::make_unique<Out>(*this, settings, synth, driver);
    std::lock_guard lock(mutex_);
    error_.clear();
    return Midi::NoError;
}
