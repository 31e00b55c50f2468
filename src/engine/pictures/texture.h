// The picture base: every picture the game draws or shows is a Texture.
//
// A picture is a persistent object whose class decides how its pixels are
// stored and how it is drawn. Each class has one static table of eight draw
// routines (entries 0..3 draw a wall column at detail level 0..3, entries 4..7
// a floor or ceiling column) that the renderer calls; every picture also
// carries the one program-wide table of portal copy routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/stream.h"

struct DrawObj;
class Texture;

// One column routine: (picture, draw record, value, rowFrom, rowTo). value is
// the texture row offset for walls and the surface height for floors; rowFrom
// and rowTo are 16.16 screen rows counted upward.
using TextureDrawEntry = void (*)(const Texture& self, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo);

struct TextureDrawTable {
    TextureDrawEntry entry[8];
};

// Entry k - 1 copies the column of portal view k into the current column.
struct PortalDrawTable {
    TextureDrawEntry entry[7];
};

// The one portal table every picture points at; the renderer fills it.
extern PortalDrawTable PortalDraw;

// A draw routine that paints nothing.
void DrawNothing(const Texture&, DrawObj&, int32_t, int32_t, int32_t);

// Picture kinds: the bit of each file extension.
using TextureKind = uint32_t;
namespace TxKind {
inline constexpr TextureKind Image = 0x1;       // img
inline constexpr TextureKind WallSprite = 0x2;  // wsp
inline constexpr TextureKind SkyImage = 0x4;    // smg
inline constexpr TextureKind ImageSeq = 0x8;    // ims
inline constexpr TextureKind Sprite = 0x10;     // spt
inline constexpr TextureKind SpriteSeq = 0x20;  // and
inline constexpr TextureKind Sprite3D = 0x40;   // anm
inline constexpr TextureKind Bmp = 0x200;       // bmp (converter sources)
inline constexpr TextureKind PixMap = 0x400;    // pmp
inline constexpr TextureKind WallKinds = 0x0F;
inline constexpr TextureKind SpriteKinds = 0x70;
}  // namespace TxKind

// The kind bit of the extension after the last dot (any case); 0 when the
// extension is unknown or the name has no dot.
TextureKind TextureKindFromName(std::string_view name);

class Texture : public StreamableObject {
    WR_STREAMABLE(Texture)

public:
    enum : uint8_t { Opaque = 1 };

    ~Texture() override = default;

    // Read and Write (the class's body) come from StreamableObject.
    virtual uint32_t NumFrames() const { return 1; }
    virtual Texture* GetFrame(uint32_t /*index*/) { return nullptr; }
    // Resolves stored references after the map is loaded, against the
    // current map's picture list. Calling it again is harmless.
    virtual void Link() {}
    virtual void Unlink() {}
    // Whether this picture draws through the given one.
    virtual bool Uses(const Texture* /*picture*/) const { return false; }

    bool IsOpaque() const { return flags & Opaque; }

    // Calls draw entry i (0..7).
    void Draw(int i, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) const {
        drawTable->entry[i](*this, d, value, rowFrom, rowTo);
    }

    const TextureDrawTable* drawTable;
    const PortalDrawTable* portalTable = &PortalDraw;
    uint8_t flags;

protected:
    Texture(const TextureDrawTable* table, uint8_t f) : drawTable(table), flags(f) {}
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
};

// Largest picture the readers accept: sides up to 32768, at most this many
// pixel bytes (beyond any picture the game can show).
inline constexpr uint32_t MaxPicturePixels = 16u * 1024u * 1024u;
