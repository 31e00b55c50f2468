// The game font, converted from the console font.
#include <vector>

#include "datakit.h"
#include "foundation/font.h"
#include "psf.h"

namespace datakit {

namespace {

// Where the parts of a console font lie, as byte offsets from its start. Header fills it in, Codes
// and GameGlyphsFromPsf read by it.
struct PsfFont {
    uint32_t glyphs = 0;
    uint32_t glyphBytes = 0;
    uint32_t height = 0;
    size_t glyphOffset = 0;
    size_t tableOffset = 0;  // 0: no Unicode table
    bool utf8 = false;       // PSF2 tables are UTF-8, PSF1 tables UCS-2
};

[[noreturn]] void Bad(const char* why) { throw XStrmObj(5, std::string("Bad console font: ") + why); }

// Reads four bytes, lowest first. The cast keeps a top byte of 0x80 or more from being shifted
// into an int's sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Tells PSF1 from PSF2 by the leading bytes and throws unless the glyphs are 8 x 8 and all their
// bitmaps lie within n. The Unicode table is not measured here; Codes checks its bounds while
// reading.
PsfFont Header(const uint8_t* d, size_t n) {
    PsfFont f;
    if (n >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        f.glyphs = (d[2] & 1) ? 512 : 256;
        f.height = d[3];
        f.glyphBytes = d[3];
        f.glyphOffset = 4;
        // The table follows the bitmaps directly: with 256 glyphs of 8 bytes it starts at 4 + 2048
        // = 2052.
        if (d[2] & 2) f.tableOffset = 4 + size_t(f.glyphs) * f.glyphBytes;
    } else if (n >= 32 && U32(d) == 0x864ab572u) {
        uint32_t headerSize = U32(d + 8), flags = U32(d + 12);
        f.glyphs = U32(d + 16);
        f.glyphBytes = U32(d + 20);
        f.height = U32(d + 24);
        uint32_t width = U32(d + 28);
        if (width != 8) Bad("glyphs are not 8 pixels wide");
        if (headerSize < 32 || headerSize > n) Bad("bad header size");
        if (f.glyphs == 0 || f.glyphs > 65536) Bad("bad glyph count");
        f.glyphOffset = headerSize;
        f.utf8 = true;
        if (flags & 1) f.tableOffset = headerSize + size_t(f.glyphs) * f.glyphBytes;
    } else {
        Bad("not a PSF font");
    }
    if (f.height != 8 || f.glyphBytes != 8) Bad("glyphs are not 8 x 8");
    if (f.glyphOffset + size_t(f.glyphs) * f.glyphBytes > n) Bad("cut short");
    return f;
}

// Glyph index of every code point below 256 (-1: none), from the table.
std::vector<int> Codes(const PsfFont& f, const uint8_t* d, size_t n) {
    std::vector<int> glyphOf(256, -1);
    // Without a table, a glyph's position is its character code.
    if (!f.tableOffset) {
        for (uint32_t c = 0; c < 256 && c < f.glyphs; ++c) glyphOf[c] = int(c);
        return glyphOf;
    }
    // The table holds one entry per glyph, in glyph order, each closed by a terminator. Every
    // entry has to be read to its end, even when nothing in it is used, or the next glyph would
    // start at the wrong place.
    size_t p = f.tableOffset;
    for (uint32_t g = 0; g < f.glyphs; ++g) {
        bool inSequence = false;  // code points after a sequence start are combinations
        for (;;) {
            if (p >= n) Bad("Unicode table cut short");
            uint32_t cp;
            if (!f.utf8) {
                if (p + 2 > n) Bad("Unicode table cut short");
                cp = d[p] | d[p + 1] << 8;
                p += 2;
                if (cp == 0xFFFF) break;
                if (cp == 0xFFFE) {
                    inSequence = true;
                    continue;
                }
            } else {
                uint8_t b = d[p++];
                // 0xFF and 0xFE never occur in UTF-8 text, so they can serve as terminator and
                // sequence mark.
                if (b == 0xFF) break;
                if (b == 0xFE) {
                    inSequence = true;
                    continue;
                }
                // The lead byte gives the number of continuation bytes, each adding six bits: 0xC3
                // 0xA9 becomes 3 << 6 | 0x29 = 0xE9.
                int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
                cp = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
                for (int i = 0; i < more; ++i) {
                    if (p >= n) Bad("Unicode table cut short");
                    cp = cp << 6 | (d[p++] & 0x3F);
                }
            }
            // The first glyph to claim a code point keeps it; later claims are ignored.
            if (!inSequence && cp < 256 && glyphOf[cp] < 0) glyphOf[cp] = int(g);
        }
    }
    return glyphOf;
}

}  // namespace

// Builds 256 glyphs of 8 bytes, indexed by character code. Codes the font has no glyph for stay
// all zero.
std::array<uint8_t, 2048> GameGlyphsFromPsf(const uint8_t* data, size_t size) {
    const PsfFont f = Header(data, size);
    const std::vector<int> glyphOf = Codes(f, data, size);
    std::array<uint8_t, 2048> out{};
    for (int c = 0; c < 256; ++c) {
        if (glyphOf[size_t(c)] < 0) continue;
        const uint8_t* g = data + f.glyphOffset + size_t(glyphOf[size_t(c)]) * f.glyphBytes;
        // The console font's rows run top-down, the game font's bottom-up.
        for (int row = 0; row < 8; ++row) out[size_t(c) * 8 + size_t(row)] = g[7 - row];
    }
    return out;
}

// A font that GameGlyphsFromPsf rejects throws before Save is reached.
void WriteFont(const Output& out) {
    const auto glyphs = GameGlyphsFromPsf(ConsoleFontData, ConsoleFontSize);
    Font font;
    font.SetGlyphs(glyphs.data());
    obstream os;
    os << font;
    out.Save(FontFile, os);
}

}  // namespace datakit
