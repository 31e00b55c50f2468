// Builds small WAV file images for the audio tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavtest {

// Low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
inline void Le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Le32(std::vector<uint8_t>& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
// The text must have at least four characters; no terminator is written.
inline void Tag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

// The setters check nothing, so tests can describe invalid headers too. They return a reference
// for chaining, which on a temporary is valid only until the end of the full expression, so copy
// the result to keep it.
struct Wave {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint16_t bits = 8;
    uint32_t fmtLength = 16;
    std::vector<uint8_t> samples;
    std::vector<uint8_t> before;  // raw chunks between "fmt " and "data"

    Wave& Format(uint16_t v) { formatTag = v; return *this; }
    Wave& Channels(uint16_t v) { channels = v; return *this; }
    Wave& Bits(uint16_t v) { bits = v; return *this; }
    Wave& FmtLength(uint32_t v) { fmtLength = v; return *this; }
    Wave& Samples(std::vector<uint8_t> v) { samples = std::move(v); return *this; }
    Wave& Before(std::vector<uint8_t> v) { before = std::move(v); return *this; }
};

// A RIFF WAVE image; fmtLength beyond 16 adds zero bytes to the format chunk.
inline std::vector<uint8_t> Image(const Wave& w) {
    std::vector<uint8_t> b;
    Tag(b, "RIFF");
    Le32(b, 0);  // patched below
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Le32(b, w.fmtLength);
    std::vector<uint8_t> fmt;
    Le16(fmt, w.formatTag);
    Le16(fmt, w.channels);
    Le32(fmt, 11025);
    Le32(fmt, 11025u * w.channels * (w.bits / 8));
    Le16(fmt, uint16_t(w.channels * (w.bits / 8)));
    Le16(fmt, w.bits);
    // This also shortens: length 8 keeps tag, channels and sample rate, length 4 only the first
    // two. An odd length gets a pad byte that the length field does not count.
    fmt.resize(w.fmtLength + (w.fmtLength & 1), 0);
    b.insert(b.end(), fmt.begin(), fmt.end());
    b.insert(b.end(), w.before.begin(), w.before.end());
    Tag(b, "data");
    Le32(b, uint32_t(w.samples.size()));
    b.insert(b.end(), w.samples.begin(), w.samples.end());
    if (w.samples.size() & 1) b.push_back(0);
    // The RIFF length leaves out its own tag and length field: 40 samples make 84 bytes in all and
    // 76 here.
    const uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

inline std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> s(n);
    // The bytes run 3, 10, 17 and repeat only after 256, because 7 is odd, so a shifted or lost
    // byte shows up.
    for (size_t i = 0; i < n; ++i) s[i] = uint8_t(i * 7 + 3);
    return s;
}

}  // namespace wavtest
