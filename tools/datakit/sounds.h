// The sound effect files the game plays by default.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

inline constexpr uint32_t WaveRate = 11025;

// The seventeen files of the sound table (the ship's rocket and missile share
// "rocket.wav").
inline constexpr const char* SoundFiles[] = {
    "pistol.wav", "mgun.wav",   "shotgun.wav", "lasergun.wav", "rocketl.wav",  "chaingun.wav",
    "throwobj.wav", "laser.wav", "rocket.wav",  "mislock.wav",  "explo.wav",    "bigexplo.wav",
    "playhit.wav", "shcrash.wav", "pickup.wav", "open.wav",     "close.wav",
};

// A RIFF WAVE file of 8-bit unsigned mono samples at WaveRate.
std::vector<uint8_t> WaveFile(const std::vector<uint8_t>& pcm);

}  // namespace datakit
