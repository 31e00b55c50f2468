// Where finished frames go: the game window on screen, or a headless stand-in.
//
// A frame is 320 x 240 palette indices, row 0 the bottom line of the picture,
// plus the 256 RGB colours the indices refer to. The sink scales it to its
// output (a window, the whole screen) itself.
#pragma once

#include <cstddef>
#include <cstdint>

class FrameSink {
public:
    static constexpr int Width = 320;
    static constexpr int Height = 240;
    static constexpr size_t PixelBytes = size_t(Width) * Height;
    static constexpr size_t PaletteBytes = 768;

    virtual ~FrameSink() = default;

    // Shows a frame. indices: PixelBytes bytes, pixel (x, y) at y * Width + x,
    // y = 0 the bottom line; rgb: 256 x (red, green, blue). Called once per
    // game tick, so implementations must not allocate per call.
    virtual void Present(const uint8_t* indices, const uint8_t* rgb) = 0;
};
