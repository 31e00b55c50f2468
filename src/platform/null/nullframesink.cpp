/*
 * Copies both arrays in full, so the caller may reuse its buffers afterwards.
 */
#include "platform/null/nullframesink.h"

#include <cstring>

void NullFrameSink::Present(const uint8_t* indices, const uint8_t* rgb) {
    std::memcpy(pixels_.data(), indices, PixelBytes);
    std::memcpy(colours_.data(), rgb, PaletteBytes);
    ++presented_;
}
