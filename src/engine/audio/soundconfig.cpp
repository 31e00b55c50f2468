/*
 * Keeps the program's sound slots between start-up and exit. LoadSoundConfig builds them from the
 * file or from the defaults, and SaveSoundConfig writes them back and destroys them.
 * TheSoundConfig owns the object, so a pointer taken from it is dead after either call.
 */
#include "engine/audio/soundconfig.h"

#include <string>
#include <vector>

#include "platform/paths.h"

WR_STREAMABLE_IMPL(SoundConfig, 0);

SoundConfig* TheSoundConfig = nullptr;

namespace {

struct Entry {
    std::string name;
    uint16_t flags;
};

}  // namespace

void SoundConfig::Read(ibstream& is, uint8_t /*version*/) {
    const int count = is.ReadS16();
    if (count < 0) is.Fail("Bad sound count " + std::to_string(count) + " reading SoundConfig");
    // Every entry takes at least its length byte and its flags.
    is.Need(size_t(count) * 3);
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.name = is.ReadName();
        e.flags = is.ReadU16();
        // Surplus entries are still consumed, which leaves the stream at the end of the record.
        if (i < SoundSlotCount) entries.push_back(std::move(e));
    }
    // The flags are set after Load because a file that fails to parse clears them; in this order
    // the stored on/off choice survives.
    for (size_t i = 0; i < entries.size(); ++i) {
        slots_[i].Load(entries[i].name);
        slots_[i].SetFlags(entries[i].flags);
    }
    // A record of 10 entries leaves slots 10 to 17 to the default files.
    if (count < SoundSlotCount) LoadDefaults(count);
}

void SoundConfig::Write(obstream& os) {
    os.WriteU16(SoundSlotCount);
    for (const WavData& slot : slots_) {
        os.WriteName(slot.Name());
        os.WriteU16(static_cast<uint16_t>(slot.Flags() & 0xFFFF));
    }
}

void SoundConfig::LoadDefaults(int first) {
    for (int i = first < 0 ? 0 : first; i < SoundSlotCount; ++i) slots_[i].Load(DefaultSoundFiles[i]);
}

WavData::LoadResult SoundConfig::SetSound(int id, std::string_view name) {
    if (id < 0 || id >= SoundSlotCount) return WavData::NotOpened;
    return slots_[id].Load(name);
}

std::string SoundConfigPath() { return Paths::Resolve(Paths::Join(SoundDirectory, SoundConfigFileName)); }

void LoadSoundConfig() {
    std::unique_ptr<SoundConfig> config;
    ibstream is;
    if (is.Open(SoundConfigPath())) {
        config = ReadTyped<SoundConfig>(is);
    } else {
        config = std::make_unique<SoundConfig>();
        config->LoadDefaults(0);
    }
    // The new object is complete by now; an exception during reading would have destroyed only
    // that one.
    delete TheSoundConfig;
    TheSoundConfig = config.release();
}

bool SaveSoundConfig() {
    // Taking ownership first frees the object on every return path, and a second call finds null
    // and returns false.
    std::unique_ptr<SoundConfig> config(TheSoundConfig);
    TheSoundConfig = nullptr;
    if (!config) return false;
    obstream os;
    os << *config;
    return os.SaveTo(SoundConfigPath());
}
