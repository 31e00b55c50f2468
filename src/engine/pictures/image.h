// Image pictures: wall, floor and ceiling textures, see-through wall pictures
// and the sky.
//
// Pixels are stored column by column, each column from the bottom row up:
// pixel (x, y) is byte x * H + y. Width and height are powers of two so that
// column and row indices wrap with the masks.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/pictures/texture.h"

class Image : public Texture {
    WR_STREAMABLE(Image)

public:
    static const TextureDrawTable DrawTable;
    // Largest log2 height a file may give.
    static constexpr int32_t MaxLog2Height = 15;

    // The streaming constructor: no pixels, masks and colour 0.
    Image() : Image(&DrawTable, Opaque) {}
    // Panics "i < 0" (GAMESRC\IMAGE 41 for the width, 44 for the height)
    // unless the side is a power of two; the pixels are zeroed.
    Image(int32_t w, int32_t h, const TextureDrawTable* table = &DrawTable);
    ~Image() override = default;

    // Body: u16 width mask, u16 log2 height, u8 representative colour, pixels.
    // All or nothing; bad sizes and short files raise XStrmObj.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    Texture* GetFrame(uint32_t) override { return this; }

    int32_t Width() const { return widthMask + 1; }
    int32_t Height() const { return heightMask + 1; }
    size_t Size() const { return size_t(uint32_t(widthMask) + 1) << log2Height; }
    uint8_t* Pixels() { return pixels.get(); }
    const uint8_t* Pixels() const { return pixels.get(); }
    uint8_t& At(int32_t x, int32_t y) { return pixels[size_t(x) * size_t(Height()) + size_t(y)]; }

    uint8_t repColour = 0;
    int32_t widthMask = 0;
    int32_t heightMask = 0;
    int32_t log2Height = 0;
    std::unique_ptr<uint8_t[]> pixels;

protected:
    Image(const TextureDrawTable* table, uint8_t f) : Texture(table, f) {}
    void ReadBody(ibstream& is);
    void WriteBody(obstream& os);
};

// A wall picture through which colour 0 shows the scene behind. Walls only:
// its floor and ceiling entries panic. Body: u8 Image version, Image body.
class WallSprite : public Image {
    WR_STREAMABLE(WallSprite)

public:
    static const TextureDrawTable DrawTable;

    WallSprite() : Image(&DrawTable, 0) {}
    WallSprite(int32_t w, int32_t h) : Image(w, h, &DrawTable) { flags &= ~Opaque; }

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
};

// The sky panorama, drawn by view angle. Body as WallSprite's.
class SkyImage : public Image {
    WR_STREAMABLE(SkyImage)

public:
    static const TextureDrawTable DrawTable;

    SkyImage() : Image(&DrawTable, Opaque) {}
    SkyImage(int32_t w, int32_t h) : Image(w, h, &DrawTable) {}

    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;
};
