// Sprites: upright pictures scaled by distance, colour 0 transparent.
//
// A thing asks its sprite which picture to draw in this frame (FrameFor): a
// plain sprite is itself, a sequence picks a frame by the thing's animation
// counter, a 3-D sequence also by the direction it is seen from.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/pictures/texture.h"

// What FrameFor reads of a thing and of the frame, and what it gives back.
struct SpriteAnim {
    uint32_t animCounter = 0;  // the thing's counter in ms; advanced here
    uint8_t state = 0;         // bit 0: the animation does not advance
    int32_t heading = 0;       // the thing's heading, 1/1024 of a turn
    int32_t viewerHeading = 0; // the camera's view heading
    uint32_t frameTime = 0;    // the game's current frame time in ms
    uint32_t mirror = 0;       // out: 0x100 when the frame is drawn mirrored
};

class Sprite : public Texture {
    WR_STREAMABLE(Sprite)

public:
    static const TextureDrawTable DrawTable;
    static constexpr uint32_t MirrorFlag = 0x100;

    Sprite() : Texture(&DrawTable, 0) {}
    // Pixels zeroed. Sides 0..65535, size within MaxPicturePixels.
    Sprite(int32_t w, int32_t h, const TextureDrawTable* table = &DrawTable);

    // Body: u16 W, u16 H, W * H pixels. All or nothing.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    virtual bool HasFrame(const Texture* /*picture*/) const { return false; }
    virtual Sprite* FrameFor(SpriteAnim& /*a*/) { return this; }
    virtual uint32_t FrameCount() const { return 1; }
    virtual int32_t MaxWidth() const { return width; }
    virtual int32_t MaxHeight() const { return height; }

    uint8_t& At(int32_t x, int32_t y) { return pixels[size_t(x) * size_t(height) + size_t(y)]; }

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> pixels;

protected:
    constexpr Sprite(const TextureDrawTable* table, uint8_t f) : Texture(table, f) {}
};

class NullSprite : public Sprite {
    WR_STREAMABLE(NullSprite)

public:
    static const TextureDrawTable DrawTable;

    constexpr NullSprite() : Sprite(&DrawTable, 0) {}
    void Read(ibstream&, uint8_t) override {}
    void Write(obstream&) override {}
};
