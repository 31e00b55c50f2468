// A frame sink without a screen: keeps a copy of the last frame presented.
#pragma once

#include <array>

#include "platform/framesink.h"

class NullFrameSink : public FrameSink {
public:
    void Present(const uint8_t* indices, const uint8_t* rgb) override;

    // Frames presented so far.
    int Presented() const { return presented_; }
    // The last frame and its colours (zero before the first present).
    const std::array<uint8_t, PixelBytes>& Pixels() const { return pixels_; }
    const std::array<uint8_t, PaletteBytes>& Colours() const { return colours_; }
    uint8_t Pixel(int x, int y) const { return pixels_[size_t(y) * Width + size_t(x)]; }

private:
    std::array<uint8_t, PixelBytes> pixels_{};
    std::array<uint8_t, PaletteBytes> colours_{};
    int presented_ = 0;
};
