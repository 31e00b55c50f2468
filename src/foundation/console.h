// The text console: 40 x 30 cells of 8 x 8 pixels laid over the frame.
//
// Three planes hold each cell's character code (0 = empty), foreground and
// background colour index, so the text can be painted again over every newly
// drawn frame. Rows count upward like the frame: row 0 is the bottom line of
// text, row 29 the top; text flows down, so a new line goes to the row below.
// Colour index 0 is transparent.
#pragma once

#include <cstdint>

inline constexpr int32_t txWidth = 40;
inline constexpr int32_t txHeight = 30;
inline constexpr int32_t txCells = txWidth * txHeight;

struct TextPlanes {
    uint8_t chars[txCells];
    uint8_t fore[txCells];
    uint8_t back[txCells];
};

// Start-up and exit: clear the planes, cursor (0, 0), colours 4 on 0.
void InitText();
void FreeText();

// Empties the planes, puts the cursor at (0, 0), clears the changed flag and
// presents the frame. Glyphs already painted stay until the frame is redrawn.
void ClearText();

// Moves the cursor; a column outside 0..39 or a row outside 0..29 panics.
void TextGotoXY(int32_t x, int32_t y);

// Set the current colours; each returns the previous one.
uint8_t SetTextColor(uint8_t colour);
uint8_t SetTextBackground(uint8_t colour);

// Writes one character at the cursor: 8 backspace, 9 tab (8 columns on),
// 10 new line, 127 erase in place, anything else a glyph. Writing past
// column 39 continues at column 0 of the row below; the cursor never leaves
// the planes (it stops at the top and bottom rows).
void TextPutChar(uint8_t code);

// Formats like printf and writes the result with TextPutChar; at most 255
// characters are written.
void TextPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Paints glyph `character` of the program's font with its bottom-left pixel at
// frame pixel (x, y): set bits in the foreground, clear bits in the background,
// each only when that colour is not 0; pixels outside the frame are dropped.
void DrawGlyph(int32_t x, int32_t y, uint8_t character, uint8_t foreground, uint8_t background);

// Paints every non-empty cell into the frame.
void RedrawText();

// The console's state, for the frame and for tests.
const TextPlanes& TextConsole();
int32_t TextCursorX();
int32_t TextCursorY();
uint8_t TextColor();
uint8_t TextBackground();
// Set by every output, cleared by ClearText; while set, PresentFrame repaints
// the console.
bool TextChanged();
