// Byte images of the foundation's records, built by hand so the tests check
// the readers and writers against the file layout, not against each other.
#pragma once

#include <cstdint>
#include <vector>

namespace rec {

using Bytes = std::vector<uint8_t>;

inline void U16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Colour i: (i, 255 - i, i * 7).
inline Bytes Colours() {
    Bytes b;
    for (int i = 0; i < 256; ++i) {
        b.push_back(uint8_t(i));
        b.push_back(uint8_t(255 - i));
        b.push_back(uint8_t(i * 7));
    }
    return b;
}

// Row k, byte c: (c + 3k + 1) mod 256, so every row differs from the identity.
inline Bytes ShadeRows(uint32_t rows) {
    Bytes b;
    for (uint32_t k = 0; k < rows; ++k)
        for (uint32_t c = 0; c < 256; ++c) b.push_back(uint8_t(c + 3 * k + 1));
    return b;
}

inline Bytes PaletteV10(uint16_t rows, uint32_t rowsPresent) {
    Bytes b;
    U16(b, 0x2134);
    b.push_back(10);
    Bytes c = Colours();
    b.insert(b.end(), c.begin(), c.end());
    U16(b, rows);
    Bytes s = ShadeRows(rowsPresent);
    b.insert(b.end(), s.begin(), s.end());
    return b;
}
inline Bytes PaletteV10(uint16_t rows) { return PaletteV10(rows, rows); }

inline Bytes PaletteV0() {
    Bytes b;
    U16(b, 0x2134);
    b.push_back(0);
    Bytes c = Colours();
    b.insert(b.end(), c.begin(), c.end());
    return b;
}

// Glyph g: bottom row g, top row ~g, the rows between 0.
inline Bytes Glyphs() {
    Bytes b(2048, 0);
    for (int g = 0; g < 256; ++g) {
        b[size_t(8 * g)] = uint8_t(g);
        b[size_t(8 * g + 7)] = uint8_t(~g);
    }
    return b;
}

inline Bytes FontRecord() {
    Bytes b;
    U16(b, 0x5280);
    b.push_back(0);
    Bytes g = Glyphs();
    b.insert(b.end(), g.begin(), g.end());
    return b;
}

inline Bytes RectRecord(int16_t l, int16_t t, int16_t r, int16_t bo) {
    Bytes b;
    U16(b, 0x5777);
    b.push_back(0);
    for (int16_t v : {l, t, r, bo}) U16(b, uint16_t(v));
    return b;
}

}  // namespace rec
