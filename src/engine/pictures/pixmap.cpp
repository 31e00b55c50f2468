/*
 * Holds a flat picture column by column, pixel (x, y) at x * height + y, and reads, writes and
 * draws it in that order.
 */
#include "engine/pictures/pixmap.h"

#include "foundation/frame.h"

WR_STREAMABLE_IMPL(PixMap, 0);

PixMap::PixMap(int32_t w, int32_t h) : Texture(&DrawTable, Opaque) {
    // The product is taken in 64 bits, since 65535 * 65535 overflows int32_t.
    if (w < 0 || w > 0xFFFF || h < 0 || h > 0xFFFF || uint64_t(w) * uint64_t(h) > MaxPicturePixels)
        throw panic("w * h <= MaxPicturePixels", "GAMESRC\\PIXMAP", 30);
    width = w;
    height = h;
    pixels = std::make_unique<uint8_t[]>(size_t(w) * size_t(h));
}

void PixMap::Read(ibstream& is, uint8_t) {
    ReadPixels(is, ClassName(), width, height, pixels);
}

void PixMap::Write(obstream& os) { WritePixels(os, width, height, pixels.get()); }

void PixMap::Draw(int32_t x, int32_t y, int32_t shadeLevel) const {
    if (!pixels) return;
    for (int32_t i = 0; i < width; ++i)
        for (int32_t j = 0; j < height; ++j)
            PutPixelShaded(x + i, y + j, pixels[size_t(i) * size_t(height) + size_t(j)], shadeLevel);
}
