// Reading a PC Screen Font (PSF1 or PSF2) of 8 x 8 glyphs, and turning it
// into the game font: 256 glyphs by character code (Latin-1), rows bottom-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The console font embedded at build time.
extern const uint8_t ConsoleFontData[];
extern const size_t ConsoleFontSize;

namespace datakit {

// The 2048 glyph bytes of the game font from an uncompressed PSF image. Code
// c shows the glyph the font's Unicode table gives for U+c (or glyph c when
// the font has no table); codes without a glyph stay blank. Raises XStrmObj
// for an image that is not an 8 x 8 PSF font or is cut short.
std::array<uint8_t, 2048> GameGlyphsFromPsf(const uint8_t* data, size_t size);

}  // namespace datakit
