// LZ-compressed files of the distribution disks (the "SZDD" format).
//
// A compressed file is a 14-byte header and a bit stream:
//   "SZDD" 0x88 0xF0 0x27 0x33   magic
//   'A'                          mode (the only one there is)
//   u8                           the last character of the original name,
//                                which the compressed name replaces by '_'
//                                (0 when unknown)
//   u32 little-endian            the length of the expanded data
// The stream is LZSS over a 4096-byte window that starts filled with spaces
// and is first written at position 4080. Each control byte governs the next
// eight items, lowest bit first: 1 is one literal byte, 0 a two-byte match
// b0 b1 that copies (b1 & 0xF) + 3 bytes from window position
// b0 | (b1 & 0xF0) << 4, byte by byte, so a match may overlap what it writes.
//
// Disk files are outside input: expansion never reads or writes past its
// buffers, never trusts the header's length for an allocation, and a short or
// malformed file is an error with its reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Lz {

inline constexpr std::size_t HeaderSize = 14;
inline constexpr std::size_t WindowSize = 4096;
inline constexpr std::size_t WindowStart = 4080;
inline constexpr std::size_t MinMatch = 3;
inline constexpr std::size_t MaxMatch = 18;

// True when the data starts with the eight magic bytes.
bool HasMagic(std::span<const uint8_t> data);

struct Expansion {
    bool ok = false;
    std::string why;            // the reason when not ok
    std::vector<uint8_t> data;  // the expanded bytes when ok
    bool compressed = false;    // the input had the magic
};

// Expands a compressed image; data without the magic is returned as it is.
// The header's length is the length of the result: a stream that holds more
// is cut there, a stream that ends before it is an error.
Expansion Expand(std::span<const uint8_t> in);

enum class Mode {
    Literal,  // every byte a literal: the simplest valid stream
    Greedy,   // the longest match at each position, else a literal
};

// A compressed image of data; missing is the header's name character.
std::vector<uint8_t> Compress(std::span<const uint8_t> data, Mode mode, char missing = 0);

// The name a compressed copy of name gets: its last character becomes '_'
// (an empty name stays empty).
std::string CompressedName(const std::string& name);

}  // namespace Lz
