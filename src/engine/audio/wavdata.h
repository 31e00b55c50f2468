// One sound slot: a WAV file's name, its on/off flag and its samples in memory.
//
// WAV files come from outside the program and are read with every chunk size
// checked against the file; a file the game cannot play empties the slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The directory the sound files and "sound.cfg" live in; names from the
// configuration are resolved under it only.
extern std::string SoundDirectory;

// Largest WAV file read (about 12 minutes at 11025 bytes a second); the mixer
// plays at most the first three seconds of a sound anyway.
inline constexpr size_t MaxWaveFileSize = 8u * 1024u * 1024u;
// Longest file name a slot keeps (the configuration stores a u8 length).
inline constexpr size_t MaxWaveName = 255;

// What the header of a RIFF WAVE image says, and where its samples are.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;  // 0 when the format chunk is too short to say
    size_t dataOffset = 0;
    uint32_t dataLength = 0;
};

// Parses a RIFF WAVE image: "RIFF", any 4 bytes, "WAVE", the "fmt " chunk
// (PCM, format tag 1, with 1 or 2 channels), then chunks up to "data", whose
// samples must lie inside the image. Nothing when any check fails. Sample
// rate and bit depth are reported but not checked: the bytes are played as
// 8-bit mono at 11025 Hz whatever the header says.
std::optional<WaveFormat> ParseWave(const uint8_t* image, size_t size);

class WavData {
public:
    // Bit 0 of the flags: the sound is played.
    static constexpr uint32_t EnabledFlag = 1;

    enum LoadResult {
        NotOpened,  // no such file under the sound directory: the slot is unchanged
        BadFile,    // not a WAV file the game plays: the slot is cleared
        Loaded,
    };

    // Loads a file of the sound directory into the slot. The samples are
    // kept as read, padded with silence (128) to a multiple of 1024 bytes.
    LoadResult Load(std::string_view name);
    // As Load, from a file image already in memory.
    LoadResult LoadImage(std::string_view name, const uint8_t* image, size_t size);

    void Enable(bool on);
    // Frees the samples and clears the flags; the name stays.
    void Clear();
    void SetName(std::string_view name) { name_ = name; }
    void SetData(std::vector<uint8_t> data) { data_ = std::move(data); }
    void SetFlags(uint32_t flags) { flags_ = flags; }

    const std::string& Name() const { return name_; }  // empty: none
    const std::vector<uint8_t>& Data() const { return data_; }
    uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }
    uint32_t Flags() const { return flags_; }
    bool Enabled() const { return (flags_ & EnabledFlag) != 0; }
    bool HasData() const { return !data_.empty(); }

private:
    std::string name_;
    std::vector<uint8_t> data_;
    uint32_t flags_ = 0;
};
