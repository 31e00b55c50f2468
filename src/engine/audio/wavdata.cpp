/*
 * Fills a sound slot from a WAV file in stages. Load resolves the name, checks the size and reads
 * the bytes; LoadImage has ParseWave locate the samples and copies them into a padded buffer. The
 * slot changes only once the outcome is known: a file that cannot be opened or read leaves it
 * alone, one that is too large or does not parse empties it.
 */
#include "engine/audio/wavdata.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/paths.h"

std::string SoundDirectory = "SOUND\\";

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters; the caller
// makes sure that 4 bytes are there.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Sound data is allocated in whole kilobytes.
constexpr size_t WaveBlock = 1024;
// Samples of 8 bits are unsigned, so 128 is the middle level; padding with 0 would be full
// negative swing.
constexpr uint8_t Silence = 128;

}  // namespace

std::optional<WaveFormat> ParseWave(const uint8_t* image, size_t size) {
    // "RIFF", the RIFF size (not checked), "WAVE", "fmt ", the format length.
    if (size < 20 || !Tag(image, "RIFF") || !Tag(image + 8, "WAVE") || !Tag(image + 12, "fmt ")) return std::nullopt;
    const size_t fmtLength = Le32(image + 16);
    size_t pos = 20;
    // The format tag, channel count and sample rate must be there.
    if (fmtLength < 8 || fmtLength > size - pos) return std::nullopt;
    WaveFormat f;
    f.formatTag = Le16(image + pos);
    f.channels = Le16(image + pos + 2);
    f.sampleRate = Le32(image + pos + 4);
    if (fmtLength >= 16) f.bitsPerSample = Le16(image + pos + 14);
    if (f.formatTag != 1 || (f.channels != 1 && f.channels != 2)) return std::nullopt;
    // Chunks are word aligned; chunks other than "data" (a "fact" or "LIST"
    // chunk, say) are passed over. Every step moves at least 8 bytes on.
    pos += fmtLength + (fmtLength & 1);
    // The pad byte of an odd chunk can put pos one past size, so that is tested first; otherwise
    // the unsigned size - pos would wrap to a huge number and the reads would leave the image.
    while (pos <= size && size - pos >= 8) {
        const uint8_t* chunk = image + pos;
        const size_t length = Le32(chunk + 4);
        pos += 8;
        if (Tag(chunk, "data")) {
            if (length > size - pos) return std::nullopt;  // the samples are cut short
            f.dataOffset = pos;
            f.dataLength = static_cast<uint32_t>(length);
            return f;
        }
        // Compared by subtraction, since pos + length could overflow where size_t has 32 bits.
        if (length > size - pos) return std::nullopt;
        // A chunk of 5 bytes advances pos by 6.
        pos += length + (length & 1);
    }
    return std::nullopt;
}

WavData::LoadResult WavData::Load(std::string_view name) {
    if (name.empty() || name.size() > MaxWaveName) return NotOpened;
    std::optional<std::string> path = Paths::ResolveUnder(SoundDirectory, name);
    if (!path) return NotOpened;
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(*path, ec);
    if (ec) return NotOpened;
    if (fileSize > MaxWaveFileSize) {
        Clear();
        return BadFile;
    }
    std::ifstream f(*path, std::ios::binary);
    if (!f) return NotOpened;
    std::vector<uint8_t> image(static_cast<size_t>(fileSize));
    // A file that shrank since its size was taken fails here, before the slot is touched.
    if (!image.empty() && !f.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size())))
        return NotOpened;
    return LoadImage(name, image.data(), image.size());
}

WavData::LoadResult WavData::LoadImage(std::string_view name, const uint8_t* image, size_t size) {
    std::optional<WaveFormat> f = size <= MaxWaveFileSize ? ParseWave(image, size) : std::nullopt;
    if (!f) {
        Clear();
        return BadFile;
    }
    // Rounds up: 1025 bytes give (1025 + 1023) / 1024 = 2 blocks, or 2048 bytes. A length of 0
    // stays 0, so a slot can be Loaded and still hold no samples.
    const size_t rounded = (size_t(f->dataLength) + WaveBlock - 1) / WaveBlock * WaveBlock;
    std::vector<uint8_t> data(rounded, Silence);
    if (f->dataLength) std::memcpy(data.data(), image + f->dataOffset, f->dataLength);
    // The flags are not touched, so a slot stays on or off when its file is replaced.
    SetName(name);
    SetData(std::move(data));
    return Loaded;
}

void WavData::Enable(bool on) {
    if (on)
        flags_ |= EnabledFlag;
    else
        flags_ &= ~EnabledFlag;
}

void WavData::Clear() {
    data_.clear();
    // Clearing a vector keeps its capacity; this asks for the memory back.
    data_.shrink_to_fit();
    flags_ = 0;
}
