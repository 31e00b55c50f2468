/*
 * Holds the frame buffer, the current view window and the pointer to the sink that shows the
 * frame. The crosshair and the shaded pixel writer go through PutPixel, while numbers are drawn
 * glyph by glyph. PresentFrame repaints changed console text first, so that the sink gets it in
 * the same frame.
 */
#include "foundation/frame.h"

#include <cstdio>
#include <cstring>

#include "foundation/console.h"
#include "foundation/palette.h"
#include "platform/framesink.h"

static_assert(FrameSink::Width == FrameWidth && FrameSink::Height == FrameHeight);

uint8_t FrameBuffer[FrameSize];

const ViewRect ViewWindows[ViewSizes] = {
    {0, 319, 0, 239},
    {0, 319, 40, 229},
    {0, 319, 60, 229},
    {16, 303, 60, 223},
    {32, 287, 60, 207},
};

ViewRect ViewWindow = ViewWindows[2];

namespace {
FrameSink* g_sink = nullptr;
// Colours handed to the sink while no palette is active.
const uint8_t NoColours[FrameSink::PaletteBytes] = {};

inline void PutPixel(int32_t x, int32_t y, uint8_t colour) {
    // The cast turns a negative coordinate into a huge unsigned one, so a single comparison per
    // axis covers both edges: x = -1 becomes 4294967295, which is not below 320.
    if (static_cast<uint32_t>(x) < uint32_t(FrameWidth) && static_cast<uint32_t>(y) < uint32_t(FrameHeight))
        FrameBuffer[size_t(y) * FrameWidth + size_t(x)] = colour;
}
}  // namespace


void SetViewSize(int32_t size) {
    if (size >= 0 && size < ViewSizes) ViewWindow = ViewWindows[size];
}

void ClearFrame() { std::memset(FrameBuffer, 0, sizeof FrameBuffer); }

void SetFrameSink(FrameSink* sink) { g_sink = sink; }
FrameSink* CurrentFrameSink() { return g_sink; }

void PresentFrame() {
    if (TextChanged()) RedrawText();
    if (g_sink) g_sink->Present(FrameBuffer, ActivePalette ? ActivePalette->Colours() : NoColours);
}

void PutPixelShaded(int32_t x, int32_t y, uint8_t colour, int32_t level) {
    if (level != 0) colour = ShadeMapRow(level)[colour];
    PutPixel(x, y, colour);
}

void DrawNumber(int32_t x, int32_t y, int32_t value) {
    char text[16];
    int n = std::snprintf(text, sizeof text, " %d", static_cast<int>(value));
    // n counts the leading blank. The value 42 gives n = 3, so the cells start at x - 16, x - 8
    // and x.
    int32_t cx = x - 8 * (n - 1);
    for (int i = 0; i < n; ++i, cx += 8) DrawGlyph(cx, y, static_cast<uint8_t>(text[i]), 72, 47);
}

void DrawCrosshair(int32_t centreRow, bool lockCandidate) {
    const int32_t r = centreRow;
    const uint8_t c = lockCandidate ? CrosshairLockColour : CrosshairColour;
    for (int32_t d = 4; d <= 9; ++d) {
        PutPixel(160 - d, r, c);
        PutPixel(160 + d, r, c);
        PutPixel(160, r - d, c);
        PutPixel(160, r + d, c);
    }
    if (!lockCandidate) return;
    for (int32_t y = r - 12; y <= r + 12; ++y) {
        PutPixel(148, y, c);
        PutPixel(172, y, c);
    }
    for (int32_t x = 148; x <= 153; ++x) {
        PutPixel(x, r - 12, c);
        PutPixel(x, r + 12, c);
        // The offset 19 carries columns 148..153 to 167..172, their mirror image about column 160.
        PutPixel(x + 19, r - 12, c);
        PutPixel(x + 19, r + 12, c);
    }
}
