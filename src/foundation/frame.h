// The frame: 320 x 240 palette indices that every game picture is drawn into,
// the view windows that leave room for the control panels, and the few
// drawing tools used outside the renderer.
//
// Rows run bottom-up: pixel (x, y) is byte y * 320 + x and y = 0 is the
// bottom line on screen. Everything that draws into the frame counts rows
// upward.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class FrameSink;

inline constexpr int32_t FrameWidth = 320;
inline constexpr int32_t FrameHeight = 240;
inline constexpr size_t FrameSize = size_t(FrameWidth) * FrameHeight;

// The frame buffer.
extern uint8_t FrameBuffer[FrameSize];

// A view window: columns left..right and rows bottom..top, all inclusive.
struct ViewRect {
    int32_t left, right, bottom, top;
};

// The current view window; the renderer draws only inside it. Size 2 until
// the first SetViewSize.
extern ViewRect ViewWindow;

inline constexpr int ViewSizes = 5;
// The five view windows, by size 0 (the whole frame) to 4 (the smallest).
extern const ViewRect ViewWindows[ViewSizes];

namespace FrameDetail {
constexpr std::array<int32_t, FrameWidth> MakeColumnOffsets() {
    std::array<int32_t, FrameWidth> t{};
    for (int32_t x = 0; x < FrameWidth; ++x) t[size_t(x)] = (x - 160) * 256;
    return t;
}
}  // namespace FrameDetail

// Entry x = (x - 160) * 256: the renderer steps depth across the columns with it.
inline constexpr std::array<int32_t, FrameWidth> ColumnOffsets = FrameDetail::MakeColumnOffsets();

// Sets ViewWindow to size 0..4; any other value leaves it as it is.
void SetViewSize(int32_t size);

// Sets every pixel to colour index 0.
void ClearFrame();

// Where PresentFrame shows the frame; none (the default) shows nothing.
// The sink is not owned.
void SetFrameSink(FrameSink* sink);
FrameSink* CurrentFrameSink();

// Paints a changed text console into the frame, then hands the frame and the
// active palette's colours to the sink, if one is set.
void PresentFrame();

// Writes one pixel anywhere in the frame (outside it nothing is written).
// Level 0 writes the colour as given; any other level writes the active shade
// map's row for the level (clamped to its rows) at the colour.
void PutPixelShaded(int32_t x, int32_t y, uint8_t colour, int32_t level);

// Draws the value in decimal, with a blank cell in front, as 8 x 8 glyphs in
// foreground 72 on background 47, so that the last digit's cell starts at
// column x and the bottom of the glyphs is row y.
void DrawNumber(int32_t x, int32_t y, int32_t value);

inline constexpr uint8_t CrosshairColour = 132;
inline constexpr uint8_t CrosshairLockColour = 68;

// The crosshair at column 160 of the camera's centre row: four arms of six
// pixels leaving the centre and its three nearest pixels in each direction
// untouched; with a missile-lock candidate in colour 68 with a bracket around
// it, else in colour 132. Pixels outside the frame are dropped.
void DrawCrosshair(int32_t centreRow, bool lockCandidate);
