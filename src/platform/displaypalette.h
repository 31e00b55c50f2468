// The logical palette every window that shows game pixels uses: 256 entries,
// of which 0..9 and 246..255 are the display's twenty fixed system colours
// and 10..245 the game palette's own colours 10..245.
//
// Game pictures only use colours 10..245, so the fixed entries never change
// under them; a window that draws them can still rely on black, white and
// the greys at their usual places.
#pragma once

#include <array>
#include <cstdint>

struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

namespace DisplayPalette {

inline constexpr int FirstGameColour = 10;
inline constexpr int LastGameColour = 245;
inline constexpr int GameColours = LastGameColour - FirstGameColour + 1;  // 236
// The flags of the game's entries: reserved for animation, never collapsed.
inline constexpr uint8_t GameEntryFlags = 0x05;

// The twenty fixed colours at their entries (the others black).
const std::array<PaletteEntry, 256>& SystemEntries();

// The fixed entries with entries 10..245 taken from rgb (256 x red, green,
// blue: the game palette's table).
void Build(const uint8_t* rgb, std::array<PaletteEntry, 256>& out);

// The same as 0xAARRGGBB words (alpha 255), for a 32-bit image.
void BuildArgb(const uint8_t* rgb, uint32_t out[256]);

}  // namespace DisplayPalette
