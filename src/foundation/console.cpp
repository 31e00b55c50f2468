/*
 * Keeps a grid of character cells with their colours, plus one cursor and one current colour pair,
 * all in file-level state. Text goes through TextPutChar, which interprets control codes, records
 * the cell and paints it at once; TextPrintf feeds it formatted text byte by byte. RedrawText
 * paints the recorded cells again with the colours they were written in.
 */
#include "foundation/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/except.h"
#include "foundation/font.h"
#include "foundation/frame.h"

namespace {
TextPlanes g_planes{};
int32_t g_x = 0, g_y = 0;
uint8_t g_fg = 4, g_bg = 0;
bool g_changed = false;

// Identity of the cursor assertions.
constexpr const char* GrToolsSource = "GAMESRC\\GRTOOLS";
constexpr int GotoXAssertLine = 222;
constexpr int GotoYAssertLine = 223;

constexpr int32_t TabWidth = 8;

inline int32_t Cell(int32_t x, int32_t y) { return y * txWidth + x; }

// Records the cell and paints it without moving the cursor, which must already lie inside the
// planes because the index is not checked here.
void StoreCell(uint8_t code) {
    int32_t i = Cell(g_x, g_y);
    g_planes.chars[i] = code;
    g_planes.fore[i] = g_fg;
    g_planes.back[i] = g_bg;
    DrawGlyph(8 * g_x, 8 * g_y, code, g_fg, g_bg);
}

inline int32_t ClampRow(int32_t y) { return y < 0 ? 0 : (y >= txHeight ? txHeight - 1 : y); }
}  // namespace

void InitText() {
    std::memset(&g_planes, 0, sizeof g_planes);
    g_x = g_y = 0;
    g_fg = 4;
    g_bg = 0;
    g_changed = false;
}

void FreeText() { InitText(); }

void ClearText() {
    std::memset(&g_planes, 0, sizeof g_planes);
    g_x = g_y = 0;
    // Cleared before presenting, so that PresentFrame does not repaint the console.
    g_changed = false;
    PresentFrame();
}

void TextGotoXY(int32_t x, int32_t y) {
    // The system names these failures by the condition that was found true.
    if (x < 0 || x >= txWidth) throw panic("x < 0 || x >= txWidth", GrToolsSource, GotoXAssertLine);
    if (y < 0 || y >= txHeight) throw panic("y < 0 || y >= txHeight", GrToolsSource, GotoYAssertLine);
    g_x = x;
    g_y = y;
}

uint8_t SetTextColor(uint8_t colour) {
    uint8_t old = g_fg;
    g_fg = colour;
    return old;
}

uint8_t SetTextBackground(uint8_t colour) {
    uint8_t old = g_bg;
    g_bg = colour;
    return old;
}

void TextPutChar(uint8_t code) {
    switch (code) {
    case 8:
        if (--g_x < 0) {
            g_x = txWidth - 1;
            // Backspace from column 0 goes to the end of the row above; at
            // the top row it stays on the top row.
            g_y = ClampRow(g_y + 1);
        }
        StoreCell(0);
        break;
    // A fixed advance, not a tab stop: from column 35 it gives 43, which the wrap below turns into
    // column 0 of the next row.
    case 9: g_x += TabWidth; break;
    case 10:
        g_y -= 1;
        g_x = 0;
        break;
    case 127: StoreCell(0); break;
    default:
        StoreCell(code);
        g_x += 1;
        break;
    }
    if (g_x >= txWidth) {
        g_x = 0;
        g_y -= 1;
    }
    // The console does not scroll: output below the bottom row stays on it.
    g_y = ClampRow(g_y);
    g_changed = true;
}

void TextPrintf(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n <= 0) return;
    // vsnprintf returns the length the whole text needed, which may exceed the buffer; the cut to
    // 255 also leaves out the terminator.
    if (n > int(sizeof text) - 1) n = int(sizeof text) - 1;
    for (int i = 0; i < n; ++i) TextPutChar(static_cast<uint8_t>(text[i]));
}

void DrawGlyph(int32_t x, int32_t y, uint8_t character, uint8_t foreground, uint8_t background) {
    static const uint8_t blank[8] = {};
    // Eight bytes a glyph, the bottom row first; with no font loaded each bit is clear and only
    // the background is painted.
    const uint8_t* glyph = GameFont.Glyphs() ? GameFont.Glyphs() + 8 * character : blank;
    for (int32_t k = 0; k < 8; ++k) {
        uint8_t bits = glyph[k];
        for (int32_t j = 7; j >= 0; --j) {
            // Bit 7 is the leftmost pixel: j = 7 lands on x, j = 0 on x + 7.
            uint8_t c = (bits >> j) & 1 ? foreground : background;
            if (c) PutPixelShaded(x + 7 - j, y + k, c, 0);
        }
    }
}

void RedrawText() {
    for (int32_t r = 0; r < txHeight; ++r)
        for (int32_t c = 0; c < txWidth; ++c) {
            int32_t i = Cell(c, r);
            if (g_planes.chars[i]) DrawGlyph(8 * c, 8 * r, g_planes.chars[i], g_planes.fore[i], g_planes.back[i]);
        }
}

const TextPlanes& TextConsole() { return g_planes; }
int32_t TextCursorX() { return g_x; }
int32_t TextCursorY() { return g_y; }
uint8_t TextColor() { return g_fg; }
uint8_t TextBackground() { return g_bg; }
bool TextChanged() { return g_changed; }
