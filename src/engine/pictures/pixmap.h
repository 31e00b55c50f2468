// A plain panel picture of any size, drawn flat into the frame (never in 3D).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/pictures/texture.h"

class PixMap : public Texture {
    WR_STREAMABLE(PixMap)

public:
    static const TextureDrawTable DrawTable;

    PixMap() : Texture(&DrawTable, Opaque) {}
    // Pixels zeroed. Sides must be 0..65535 and the size within MaxPicturePixels.
    PixMap(int32_t w, int32_t h);

    // Body: u16 width, u16 height, width * height pixels. All or nothing.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    // Writes every pixel (i, j) at (x + i, y + j) with PutPixelShaded; colour 0
    // is written like any other, pixels outside the frame are dropped.
    virtual void Draw(int32_t x, int32_t y, int32_t shadeLevel) const;

    uint8_t& At(int32_t x, int32_t y) { return pixels[size_t(x) * size_t(height) + size_t(y)]; }

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> pixels;
};
