// The game's sound effects, synthesised: 8-bit unsigned mono PCM at 11025 Hz
// in RIFF WAVE files under "sound\". Only integer and plain double arithmetic
// with a generator of our own, so every run writes the same bytes.
#include <algorithm>
#include <cmath>

#include "datakit.h"
#include "engine/audio/soundconfig.h"
#include "sounds.h"

namespace datakit {

namespace {

enum Wave { Square, Saw, Triangle };

// One voice: a tone gliding from f0 to f1 Hz mixed with low-passed noise,
// shaped by an attack and a power-law decay.
struct Voice {
    double seconds;
    double f0, f1;     // tone glide, Hz (0: no tone)
    Wave wave;
    double tone;       // tone level 0..1
    double noise;      // noise level 0..1
    double smooth;     // noise low-pass 0 (none) .. 0.99 (dull)
    double attack;     // seconds
    int decayPower;    // envelope (1 - t)^p after the attack
    double gateHz = 0; // chops the sound on and off (beeps), 0: none
};

// A linear congruential generator that relies on unsigned wrap-around. The upper 24 bits are
// scaled to -1 up to just below 1; from state 1 the first value is about -0.527.
struct Noise {
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

std::vector<double> Render(const Voice& v, uint32_t variant) {
    // The fraction is dropped: 0.25 seconds give 2756 samples.
    const size_t n = size_t(v.seconds * WaveRate);
    std::vector<double> out(n);
    Noise rng{variant};
    double phase = 0, lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        const double f = v.f0 + (v.f1 - v.f0) * t;
        // The phase is summed up step by step, so the wave stays continuous while the frequency
        // glides. Taking off the whole part keeps it in 0 to 1, which the wave shapes below
        // expect.
        phase += f / WaveRate;
        phase -= double(int64_t(phase));
        double tone = v.wave == Square ? (phase < 0.5 ? 1.0 : -1.0)
                      : v.wave == Saw  ? 2.0 * phase - 1.0
                                       : (phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        // Each sample keeps the share v.smooth of the one before. That also makes the noise
        // weaker, so the next line raises it again, by 3.7 for a smooth of 0.9.
        lp = lp * v.smooth + rng.Next() * (1.0 - v.smooth);
        const double noise = lp * (1.0 + 3.0 * v.smooth);
        double env = 1.0;
        const double at = double(i) / WaveRate;
        // An attack of 0 never gets here, so there is no division by zero.
        if (at < v.attack) env = at / v.attack;
        double d = 1.0;
        // The decay runs on t from the first sample, so it already acts during the attack. A power
        // of 0 leaves d at 1 and the sound holds its level.
        for (int p = 0; p < v.decayPower; ++p) d *= (1.0 - t);
        env *= d;
        if (v.gateHz > 0) {
            // On for the first half of each period: at 10 Hz, 50 ms of sound and then 50 ms of
            // silence.
            double g = at * v.gateHz;
            if (g - double(int64_t(g)) >= 0.5) env = 0;
        }
        out[i] = (v.tone * tone + v.noise * noise) * env;
    }
    return out;
}

// Adds a sound starting at sample at, lengthening the target where needed. The sum is not limited
// here; ToPcm does that.
void MixInto(std::vector<double>& into, const std::vector<double>& add, size_t at = 0) {
    if (into.size() < at + add.size()) into.resize(at + add.size());
    for (size_t i = 0; i < add.size(); ++i) into[at + i] += add[i];
}

std::vector<uint8_t> ToPcm(const std::vector<double>& s) {
    std::vector<uint8_t> pcm(s.size());
    // The last 20 ms fade out, so no sound ends in a click.
    const size_t fade = std::min<size_t>(s.size(), WaveRate / 50);
    for (size_t i = 0; i < s.size(); ++i) {
        // Level 1 becomes 100 of the 127 steps available, so mixed voices can go up to 1.27 before
        // they are clipped.
        double v = s[i] * 100.0;
        // The factor falls from 1 to 1/220 over the last 220 samples. A shorter sound fades over
        // its whole length, and an empty one never enters the loop.
        if (i + fade >= s.size()) v *= double(s.size() - i) / double(fade);
        if (v > 127) v = 127;
        if (v < -127) v = -127;
        // Silence is 128 in unsigned 8-bit samples; with the limits above the result stays within
        // 1 to 255.
        pcm[i] = uint8_t(128 + int(std::lround(v)));
    }
    return pcm;
}

// Each Render call lists the fields of Voice in order, then the seed of its noise. A name without
// a branch gives an empty sound, so a file added to SoundFiles needs its branch here.
std::vector<double> Sound(const char* name) {
    std::string s(name);
    std::vector<double> w;
    if (s == "pistol.wav") {
        w = Render({0.28, 180, 60, Triangle, 0.6, 0.9, 0.3, 0.001, 4}, 1);
    } else if (s == "mgun.wav") {
        w = Render({0.12, 220, 90, Triangle, 0.5, 1.0, 0.2, 0.001, 3}, 2);
    } else if (s == "shotgun.wav") {
        w = Render({0.55, 120, 40, Triangle, 0.7, 1.0, 0.55, 0.002, 4}, 3);
    } else if (s == "lasergun.wav") {
        w = Render({0.30, 2200, 300, Square, 0.55, 0.1, 0.0, 0.002, 2}, 4);
    } else if (s == "rocketl.wav") {
        w = Render({0.65, 90, 160, Saw, 0.3, 0.8, 0.8, 0.05, 2}, 5);
    } else if (s == "chaingun.wav") {
        w = Render({0.08, 260, 120, Triangle, 0.4, 1.0, 0.15, 0.0005, 2}, 6);
    } else if (s == "throwobj.wav") {
        w = Render({0.35, 300, 180, Triangle, 0.15, 0.6, 0.7, 0.12, 1}, 7);
    } else if (s == "laser.wav") {
        w = Render({0.25, 1500, 600, Triangle, 0.8, 0.05, 0.0, 0.002, 1}, 8);
    } else if (s == "rocket.wav") {
        w = Render({0.75, 70, 50, Saw, 0.3, 0.9, 0.9, 0.04, 2}, 9);
    } else if (s == "mislock.wav") {
        w = Render({0.45, 1000, 1000, Square, 0.5, 0.0, 0.0, 0.001, 0, 10}, 10);
    } else if (s == "explo.wav") {
        w = Render({1.0, 60, 30, Triangle, 0.5, 1.0, 0.85, 0.003, 3}, 11);
    } else if (s == "bigexplo.wav") {
        w = Render({1.8, 45, 20, Triangle, 0.6, 1.0, 0.93, 0.004, 3}, 12);
        // The second, shorter blast sets in a quarter of a second after the first, at sample 2756.
        MixInto(w, Render({0.9, 70, 30, Triangle, 0.2, 0.8, 0.8, 0.01, 3}, 13), size_t(0.25 * WaveRate));
    } else if (s == "playhit.wav") {
        w = Render({0.22, 140, 70, Triangle, 0.9, 0.4, 0.6, 0.002, 2}, 14);
    } else if (s == "shcrash.wav") {
        w = Render({1.2, 50, 25, Triangle, 0.4, 1.0, 0.75, 0.003, 3}, 15);
        MixInto(w, Render({1.0, 840, 820, Square, 0.15, 0.0, 0.0, 0.001, 4}, 16));
    } else if (s == "pickup.wav") {
        w = Render({0.09, 660, 660, Square, 0.5, 0.0, 0.0, 0.002, 1}, 17);
        // The higher note starts at sample 992, exactly where the first one ends.
        MixInto(w, Render({0.16, 990, 990, Square, 0.5, 0.0, 0.0, 0.002, 2}, 18), size_t(0.09 * WaveRate));
    } else if (s == "open.wav") {
        // Decay power 0 keeps the motor sound level for its 0.8 seconds; the thud mixed in below
        // starts at its end.
        w = Render({0.8, 70, 110, Saw, 0.45, 0.15, 0.9, 0.05, 0}, 19);
        MixInto(w, Render({0.15, 60, 40, Triangle, 0.6, 0.6, 0.8, 0.001, 3}, 20), size_t(0.8 * WaveRate));
    } else if (s == "close.wav") {
        w = Render({0.8, 110, 70, Saw, 0.45, 0.15, 0.9, 0.05, 0}, 21);
        MixInto(w, Render({0.25, 50, 30, Triangle, 0.8, 0.9, 0.85, 0.001, 3}, 22), size_t(0.8 * WaveRate));
    }
    return w;
}

void Le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Le32(std::vector<uint8_t>& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}

}  // namespace

std::vector<uint8_t> WaveFile(const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> b;
    const uint32_t pad = pcm.size() & 1;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Counts everything behind this field: the WAVE tag, the format chunk, the data header, the
    // samples and the pad byte. With 2757 samples that is 36 + 2757 + 1 = 2794.
    Le32(b, uint32_t(4 + 8 + 16 + 8 + pcm.size() + pad));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Le32(b, 16);
    Le16(b, 1);         // PCM
    Le16(b, 1);         // mono
    Le32(b, WaveRate);  // samples per second
    Le32(b, WaveRate);  // bytes per second
    Le16(b, 1);         // block align
    Le16(b, 8);         // bits per sample
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // The pad byte that makes the chunk's length even is left out of this size, though the RIFF
    // size counts it.
    Le32(b, uint32_t(pcm.size()));
    b.insert(b.end(), pcm.begin(), pcm.end());
    if (pad) b.push_back(0);
    return b;
}

void WriteSounds(const Output& out) {
    for (const char* name : SoundFiles) out.Save(std::string("sound\\") + name, WaveFile(ToPcm(Sound(name))));
    // Every event plays its default file.
    SoundConfig config;
    // DefaultSoundFiles must have a name for each of the SoundSlotCount slots.
    for (int i = 0; i < SoundSlotCount; ++i) {
        config.Slot(i).SetName(DefaultSoundFiles[i]);
        config.Slot(i).Enable(true);
    }
    obstream os;
    os << config;
    out.Save(std::string("sound\\") + SoundConfigFileName, os);
}

}  // namespace datakit
