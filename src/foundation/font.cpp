/*
 * Keeps the glyphs in a heap block that is allocated on first use and reused afterwards. LoadFont
 * opens the file, ReadFont checks the record's frame, and Font::Read then copies the bytes into
 * GameFont.
 */
#include "foundation/font.h"

#include <cstring>

#include "foundation/except.h"
#include "platform/paths.h"

WR_STREAMABLE_ABSTRACT_IMPL(Font, 0);

Font GameFont;

// Identity of the assertion raised when the font file is missing.
static constexpr const char* GrToolsSource = "GAMESRC\\GRTOOLS";
static constexpr int FontFileAssertLine = 215;

void Font::Read(ibstream& is, uint8_t) {
    // Checked before the allocation, so a short record can't leave a font that had no glyphs
    // holding a blank block.
    is.Need(GlyphBytes);
    if (!glyphs_) glyphs_ = std::make_unique<std::array<uint8_t, GlyphBytes>>();
    is.Read(glyphs_->data(), GlyphBytes);
}

void Font::Write(obstream& os) {
    if (glyphs_) {
        os.Write(glyphs_->data(), GlyphBytes);
    } else {
        static const std::array<uint8_t, GlyphBytes> blank{};
        os.Write(blank.data(), GlyphBytes);
    }
}

void Font::SetGlyphs(const uint8_t* bytes) {
    if (!glyphs_) glyphs_ = std::make_unique<std::array<uint8_t, GlyphBytes>>();
    std::memcpy(glyphs_->data(), bytes, GlyphBytes);
}

void ReadFont(ibstream& is, Font& font) {
    uint8_t version = ReadFrame(is, Font::Class);
    ibstream::Reading r(is, "Font");
    font.Read(is, version);
}

void LoadFont(const std::string& fileName) {
    ibstream in;
    if (!in.Open(Paths::Resolve(fileName))) throw panic("!in", GrToolsSource, FontFileAssertLine);
    ReadFont(in, GameFont);
}
