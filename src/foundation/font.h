// The 8 x 8 font the game writes its texts in.
//
// 256 glyphs of 8 bytes: glyph g is bytes 8g..8g+7, byte k its pixel row k
// counted upward from the bottom; bit 7 is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/stream.h"

class Font : public StreamableObject {
    WR_STREAMABLE(Font)
public:
    static constexpr size_t GlyphBytes = 2048;

    // Reads the 2048 glyph bytes (the version is not used). A short record
    // leaves the glyphs as they were.
    void Read(ibstream& is, uint8_t version) override;
    // The 2048 glyph bytes (zeros while the font has none).
    void Write(obstream& os) override;

    // The glyphs, or none before the first read.
    const uint8_t* Glyphs() const { return glyphs_ ? glyphs_->data() : nullptr; }
    // Replaces the glyphs with 2048 bytes; for fonts built in code.
    void SetGlyphs(const uint8_t* bytes);

private:
    std::unique_ptr<std::array<uint8_t, GlyphBytes>> glyphs_;
};

// The program's font, loaded at start-up.
extern Font GameFont;

// Reads a Font record into font: the id must be Font's (XStrmObj reason 2).
void ReadFont(ibstream& is, Font& font);

// Loads the program's font from a file; a file that cannot be opened raises
// the panic "!in".
void LoadFont(const std::string& fileName);
