// The in-memory Windows bitmap that the picture converter reads and writes.
//
// In memory a bitmap always has the plain form: a 40-byte info header, 8 or
// 24 bits per pixel, no compression, and for 8 bits a full 256-entry colour
// table. The reader also takes the larger header versions that current tools
// write (108 and 124 bytes: their first 40 bytes are the plain header) and
// colour tables shorter than 256 entries, and brings them to that form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stream.h"

struct BmpRGB {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const BmpRGB&) const = default;
};

// A colour table entry as stored on file: blue, green, red, 0.
struct BmpQuad {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    bool operator==(const BmpQuad&) const = default;
};

class BitMap {
public:
    static constexpr uint16_t TypeBM = 0x4D42;
    static constexpr uint32_t FileHeaderSize = 14;
    static constexpr uint32_t InfoHeaderSize = 40;
    static constexpr uint32_t TableEntries = 256;
    // Sides above this are refused: no picture stores them.
    static constexpr int32_t MaxSide = 0xFFFF;

    // An empty 8-bit bitmap: no table, no pixels.
    BitMap();
    // W x H with the pixels (zeroed) and, for 8 bits, a zeroed 256-entry table.
    BitMap(int32_t w, int32_t h, uint16_t bits = 8);

    // Bytes per row: W * bits / 8 rounded up to a multiple of 4.
    static uint32_t Stride(int32_t w, uint16_t bits) { return (uint32_t(w) * bits + 31u) / 32u * 4u; }
    uint32_t Stride() const { return Stride(width, bitCount); }

    // Pixel x from the left of row y from the bottom.
    BmpRGB GetRGB(int32_t x, int32_t y) const;
    // Stores an 8-bit pixel; a 24-bit bitmap throws xmsg.
    void SetIndex(int32_t x, int32_t y, uint8_t index);
    // Stores a 24-bit pixel (blue, green, red on file).
    void SetRGB(int32_t x, int32_t y, BmpRGB c);

    // File header.
    uint16_t type = TypeBM;
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0, reserved2 = 0;
    uint32_t offBits = 0;
    // Info header.
    uint32_t headerSize = InfoHeaderSize;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 1000;
    int32_t yPelsPerMeter = 1000;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;

    std::vector<BmpQuad> table;   // 256 entries for 8 bits, none for 24
    std::vector<uint8_t> pixels;  // height rows of Stride() bytes, bottom row first
};

// Reads a BMP file. Bad or short files raise panic (source EDITSRC\BITMAP)
// with one of the texts "Not a valid bitmap header", "\"Supports only
// true-color and 256-color bitmaps\"", "Not a Windows bitmap" or "Compessed
// bitmap"; the bitmap is unchanged then.
ibstream& operator>>(ibstream& is, BitMap& bm);
// Writes the plain form: file header, 40-byte info header, the table unless 24
// bits per pixel, the pixels.
obstream& operator<<(obstream& os, const BitMap& bm);

// Reads a BMP file; one that cannot be opened raises panic "Can't open bitmap
// file" (source TCONVERT).
std::unique_ptr<BitMap> LoadBitMap(const std::string& path);
