/*
 * Allocates, reads and writes a sprite's pixels as one block of width * height bytes, stored
 * column by column.
 */
#include "engine/pictures/sprite.h"

WR_STREAMABLE_IMPL(Sprite, 0);
WR_STREAMABLE_IMPL(NullSprite, 0);

Sprite::Sprite(int32_t w, int32_t h, const TextureDrawTable* table) : Texture(table, 0) {
    // The sides are tested first, so no negative value reaches the unsigned product.
    if (w < 0 || w > 0xFFFF || h < 0 || h > 0xFFFF || uint64_t(w) * uint64_t(h) > MaxPicturePixels)
        throw panic("w * h <= MaxPicturePixels", "GAMESRC\\SPRITE", 30);
    width = w;
    height = h;
    pixels = std::make_unique<uint8_t[]>(size_t(w) * size_t(h));
}

void Sprite::Read(ibstream& is, uint8_t) { ReadPixels(is, ClassName(), width, height, pixels); }
void Sprite::Write(obstream& os) { WritePixels(os, width, height, pixels.get()); }
