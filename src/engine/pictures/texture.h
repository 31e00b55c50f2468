// The picture base: every picture the game draws or shows is a Texture.
//
// A picture is a persistent object whose class decides how its pixels are
// stored and how it is drawn. Each class has one static table of eight draw
// routines (entries 0..3 draw a wall column at detail level 0..3, entries 4..7
// a floor or ceiling column) that the renderer calls; every picture also
// carries the one program-wide table of portal copy routines.
#pragma once

#include <cstdint>
#include <memory>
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
    // The picture list is about to delete the given picture: drop every
    // pointer to it (references lose their target, sequences the frame).
    virtual void Forget(const Texture* /*picture*/) {}

    bool IsOpaque() const { return flags & Opaque; }
    // The program-wide defaults are marked so that no picture list ever
    // deletes them, wherever they stand in it.
    bool IsProgramWide() const { return programWide_; }
    void SetProgramWide(bool on) { programWide_ = on; }

    // Calls draw entry i (0..7).
    void Draw(int i, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) const {
        drawTable->entry[i](*this, d, value, rowFrom, rowTo);
    }

    const TextureDrawTable* drawTable;
    const PortalDrawTable* portalTable = &PortalDraw;
    uint8_t flags;

protected:
    bool programWide_ = false;

    constexpr Texture(const TextureDrawTable* table, uint8_t f) : drawTable(table), flags(f) {}
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
};

// Reads one picture record (any picture class); another class raises
// XStrmObj reason 0 and is freed first. The typed reads of each class are the
// operator>> (ibstream&, T*&) of stream.h.
std::unique_ptr<Texture> ReadTexture(ibstream& is);

// The body of the pictures stored as u16 width, u16 height, then width *
// height pixels (PixMap, Sprite). Reading is all or nothing: the outputs change
// only once the whole body is read; sizes over MaxPicturePixels are an error.
void ReadPixels(ibstream& is, const char* what, int32_t& width, int32_t& height, std::unique_ptr<uint8_t[]>& pixels);
// Missing pixels are written as colour 0; sides over 65535 raise XStrmObj.
void WritePixels(obstream& os, int32_t width, int32_t height, const uint8_t* pixels);

// Largest picture the readers accept, in pixel bytes (far beyond any picture
// the game shows); larger sizes in a file are an error, not an allocation.
inline constexpr uint32_t MaxPicturePixels = 16u * 1024u * 1024u;
