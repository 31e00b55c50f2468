// Builds BMP files byte by byte for the converter's tests, so that every
// header field can be set to a bad value.
#pragma once

#include <cstdint>
#include <vector>

struct BmpFile {
    uint16_t type = 0x4D42;
    uint32_t headerSize = 40;
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    // Bytes between the colour table and the pixels.
    uint32_t gap = 0;
    // Added to the pixel offset the file header gives.
    int32_t offShift = 0;
    // Channel masks of the larger headers.
    uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    std::vector<uint8_t> table;   // written as it stands: 4 bytes an entry
    std::vector<uint8_t> pixels;  // written as it stands

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b;
        auto u16 = [&](uint32_t v) {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        const uint32_t off = 14 + headerSize + uint32_t(table.size()) + gap;
        u16(type);
        u32(off + uint32_t(pixels.size()));
        u32(0);
        u32(off + uint32_t(offShift));
        u32(headerSize);
        u32(uint32_t(width));
        u32(uint32_t(height));
        u16(1);
        u16(bits);
        u32(compression);
        u32(uint32_t(pixels.size()));
        u32(2835);
        u32(2835);
        u32(clrUsed);
        u32(0);
        if (headerSize > 40) {
            for (uint32_t m : masks) u32(m);
            b.resize(14 + headerSize);
        }
        b.insert(b.end(), table.begin(), table.end());
        b.resize(b.size() + gap, 0xEE);
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};
