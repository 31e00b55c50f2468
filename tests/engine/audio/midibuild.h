// Hand-built Standard MIDI Files for the converter's tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "musiclib/sorvelin.h"

using Bytes = std::vector<uint8_t>;

// Builds Standard MIDI File images in memory: events are chained onto a track's bytes, then
// wrapped in header and track chunks. Values are cut to a byte and no event is checked for sense,
// so a test can build malformed files as easily as good ones.
inline void Append(Bytes& b, std::initializer_list<int> v) {
    for (int x : v) b.push_back(uint8_t(x));
}

// Seven-bit groups are collected lowest first and written in reverse, with the high bit set on all
// but the last byte: 240 becomes 0x81 0x70. Five groups cover 32 bits.
inline void AppendNumber(Bytes& b, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = v & 0x7F;
    while (v >>= 7) tmp[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) b.push_back(tmp[--n]);
}

inline void AppendBig(Bytes& b, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// Track data: a delta time then the event bytes, as often as needed.
struct TrackData {
    Bytes b;
    TrackData& At(uint32_t delta, std::initializer_list<int> ev) {
        AppendNumber(b, delta);
        Append(b, ev);
        return *this;
    }
    TrackData& Tempo(uint32_t delta, uint32_t us) {
        AppendNumber(b, delta);
        Append(b, {0xFF, 0x51, 0x03});
        AppendBig(b, us, 3);
        return *this;
    }
    TrackData& End(uint32_t delta = 0) { return At(delta, {0xFF, 0x2F, 0x00}); }
};

// The tests patch bytes by this layout: track count at 10 and 11, first track's length at 18 to
// 21, its data from 22.
inline Bytes Smf(int format, uint32_t division, std::initializer_list<TrackData> tracks) {
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    AppendBig(b, uint32_t(format), 2);
    AppendBig(b, uint32_t(tracks.size()), 2);
    AppendBig(b, division, 2);
    for (const TrackData& t : tracks) {
        Append(b, {'M', 'T', 'r', 'k'});
        AppendBig(b, uint32_t(t.b.size()), 4);
        b.insert(b.end(), t.b.begin(), t.b.end());
    }
    return b;
}

// Readable song events in test failures.
inline void PrintTo(const MusicEvent& e, std::ostream* os) {
    *os << "{" << e.delay << ", 0x" << std::hex << e.message << std::dec << "}";
}
