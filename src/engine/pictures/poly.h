// Pictures without pixels: a solid colour, and the placeholder that draws
// nothing.
#pragma once

#include <cstdint>

#include "engine/pictures/texture.h"

// A solid colour, made by the picture list for "Poly %i.ply" names.
class Poly : public Texture {
    WR_STREAMABLE(Poly)

public:
    static const TextureDrawTable DrawTable;

    explicit Poly(uint8_t c = 0) : Texture(&DrawTable, Opaque), colour(c) {}

    // Body: u8 colour.
    void Read(ibstream& is, uint8_t version) override;
    void Write(obstream& os) override;

    uint8_t colour;
};

class NullTexture : public Texture {
    WR_STREAMABLE(NullTexture)

public:
    static const TextureDrawTable DrawTable;

    constexpr NullTexture() : Texture(&DrawTable, 0) {}
};
