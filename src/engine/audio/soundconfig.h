// The sound configuration: which WAV file each of the 18 sound events plays
// and whether it is on, stored in "sound\sound.cfg".
//
// The file is one record: u16 class id, u8 version 0, u16 count (18), then per
// slot a u8-length file name and u16 flags (bit 0 enabled).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/soundfx.h"
#include "engine/audio/wavdata.h"
#include "foundation/stream.h"

inline constexpr int SoundSlotCount = SoundIdCount;

// The events' names, as the sound dialogs list them, and their default files.
inline constexpr const char* SoundEventNames[SoundSlotCount] = {
    "Pistol",        "Machinegun",   "Shotgun",     "Lasergun",      "Rocket launcher", "Chaingun",
    "Throw object",  "Ship laser",   "Ship rocket", "Ship missile",  "Missile Lock",    "Explosion",
    "Big explosion", "Player Hit",   "Ship crash",  "Pickup Object", "Open Door",       "Close Door",
};
inline constexpr const char* DefaultSoundFiles[SoundSlotCount] = {
    "pistol.wav",   "mgun.wav",    "shotgun.wav", "lasergun.wav", "rocketl.wav", "chaingun.wav",
    "throwobj.wav", "laser.wav",   "rocket.wav",  "rocket.wav",   "mislock.wav", "explo.wav",
    "bigexplo.wav", "playhit.wav", "shcrash.wav", "pickup.wav",   "open.wav",    "close.wav",
};

// The configuration file's name inside SoundDirectory.
inline constexpr const char* SoundConfigFileName = "sound.cfg";

class SoundConfig : public StreamableObject {
    WR_STREAMABLE(SoundConfig)

public:
    // Reading is all or nothing: the entries are read and checked first, and
    // only then are their files loaded. A negative count is refused; entries
    // past the eighteenth are read and passed over.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    // Loads the default file into every slot from first to the last.
    void LoadDefaults(int first);
    // Loads a file into one slot (ids outside 0..17 are ignored).
    WavData::LoadResult SetSound(int id, std::string_view name);

    WavData& Slot(int id) { return slots_[id]; }
    const WavData& Slot(int id) const { return slots_[id]; }

private:
    WavData slots_[SoundSlotCount];
};

// The program's configuration, from LoadSoundConfig to SaveSoundConfig.
extern SoundConfig* TheSoundConfig;

// The host path of the configuration file.
std::string SoundConfigPath();

// At start-up: reads the configuration file; when it does not open, a new
// configuration with every default file loaded and every slot disabled. A
// file that is not a sound configuration raises XStrmObj and leaves the
// configuration held before, if any.
void LoadSoundConfig();
// At exit: writes the configuration (through a temporary file) when the file
// can be created, silently skips it otherwise, then deletes the configuration.
// True when the file was written.
bool SaveSoundConfig();
