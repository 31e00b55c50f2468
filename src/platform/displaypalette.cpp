/*
 * Builds 256-entry colour tables with the twenty fixed system colours at both ends and the
 * caller's RGB values in the middle. Both builders take the ends from one shared table, made on
 * first use and only read after that, so they agree on those entries. Build copies the table and
 * overwrites the middle, while BuildArgb picks the source of each entry as it goes.
 */
#include "platform/displaypalette.h"

#include <cstddef>

namespace DisplayPalette {

namespace {
std::array<PaletteEntry, 256> MakeSystemEntries() {
    std::array<PaletteEntry, 256> e{};
    // The standard twenty: the first ten at the bottom of the table, the
    // other ten at the top.
    const PaletteEntry low[10] = {{0, 0, 0, 0},       {0x80, 0, 0, 0},       {0, 0x80, 0, 0},
                                  {0x80, 0x80, 0, 0}, {0, 0, 0x80, 0},       {0x80, 0, 0x80, 0},
                                  {0, 0x80, 0x80, 0}, {0xC0, 0xC0, 0xC0, 0}, {0xC0, 0xDC, 0xC0, 0},
                                  {0xA6, 0xCA, 0xF0, 0}};
    const PaletteEntry high[10] = {{0xFF, 0xFB, 0xF0, 0}, {0xA0, 0xA0, 0xA4, 0}, {0x80, 0x80, 0x80, 0},
                                   {0xFF, 0, 0, 0},       {0, 0xFF, 0, 0},       {0xFF, 0xFF, 0, 0},
                                   {0, 0, 0xFF, 0},       {0xFF, 0, 0xFF, 0},    {0, 0xFF, 0xFF, 0},
                                   {0xFF, 0xFF, 0xFF, 0}};
    for (int i = 0; i < 10; ++i) {
        e[std::size_t(i)] = low[i];
        // With i = 0 this is entry 246, and with i = 9 entry 255, the last one.
        e[std::size_t(LastGameColour + 1 + i)] = high[i];
    }
    return e;
}
}  // namespace

const std::array<PaletteEntry, 256>& SystemEntries() {
    static const std::array<PaletteEntry, 256> entries = MakeSystemEntries();
    return entries;
}

void Build(const uint8_t* rgb, std::array<PaletteEntry, 256>& out) {
    out = SystemEntries();
    for (int i = FirstGameColour; i <= LastGameColour; ++i)
        out[std::size_t(i)] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], GameEntryFlags};
}

void BuildArgb(const uint8_t* rgb, uint32_t out[256]) {
    const auto& sys = SystemEntries();
    for (int i = 0; i < 256; ++i) {
        // Bytes 0..29 and 738..767 of rgb are not read, since those entries come from the fixed
        // table. Entry 1, for instance, is red 0x80 and gives 0xFF800000.
        const bool game = i >= FirstGameColour && i <= LastGameColour;
        const uint32_t r = game ? rgb[i * 3] : sys[std::size_t(i)].red;
        const uint32_t g = game ? rgb[i * 3 + 1] : sys[std::size_t(i)].green;
        const uint32_t b = game ? rgb[i * 3 + 2] : sys[std::size_t(i)].blue;
        out[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

}  // namespace DisplayPalette
