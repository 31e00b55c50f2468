// The game colours of the data set's palette: sixteen-colour ramps at fixed
// indices, brightest first (Steel alone runs dark to light), so that pictures
// pick a colour by ramp and level and the panels' fixed colour numbers fall on
// colours that read well.
#pragma once

#include <array>
#include <cstdint>

namespace datakit {

enum Ramp : uint8_t {
    Grey = 0x10,   // concrete, stone
    Steel = 0x20,  // panel backgrounds: 0x20 near black .. 0x2F mid grey
    Brown = 0x30,  // wood, earth
    Fire = 0x40,   // white-yellow .. orange .. dark red; panel text and numbers
    Red = 0x50,
    Brick = 0x60,
    Sand = 0x70,
    Green = 0x80,  // bright .. mid green: crosshair, radar, console texts
    Moss = 0x90,
    Sky = 0xA0,
    Cyan = 0xB0,   // bright .. mid cyan: gauges, console texts
    Metal = 0xC0,  // blue-grey metal
    Purple = 0xD0,
    Skin = 0xE0,
};

// Near blacks at 10..15 (10 is black), highlights at 240..245.
inline constexpr uint8_t Black = 10;
inline constexpr uint8_t White = 240;
inline constexpr uint8_t PaleYellow = 241;
inline constexpr uint8_t PaleBlue = 242;
inline constexpr uint8_t HotRed = 243;
inline constexpr uint8_t HotGreen = 244;
inline constexpr uint8_t HotPink = 245;

// Colour `level` (0 brightest .. 15 darkest, clamped) of a ramp.
constexpr uint8_t C(Ramp r, int level) {
    return uint8_t(r + (level < 0 ? 0 : level > 15 ? 15 : level));
}

// The 256 colours as red, green, blue bytes.
std::array<uint8_t, 768> GameColours();

// The shade rows: row k maps each colour to the game colour nearest to it
// darkened by k / rows. Colour 0 (transparent) and the system colours map to
// themselves.
inline constexpr uint32_t ShadeRows = 32;
std::array<uint8_t, ShadeRows * 256> ShadeTable(const std::array<uint8_t, 768>& colours);

}  // namespace datakit
