/*
 * Holds what the picture classes share: the kind bit for a file extension, the portal draw table
 * and the stored form of plain pixel pictures. ReadPixels and WritePixels must keep the same
 * layout, as each reads or writes what the other expects.
 */
#include "engine/pictures/texture.h"

#include <cctype>

WR_STREAMABLE_ABSTRACT_IMPL(Texture, 0);

void DrawNothing(const Texture&, DrawObj&, int32_t, int32_t, int32_t) {}

// Filled with empty routines, so a call through it is valid before the renderer sets its own.
PortalDrawTable PortalDraw = {{DrawNothing, DrawNothing, DrawNothing, DrawNothing, DrawNothing, DrawNothing, DrawNothing}};

TextureKind TextureKindFromName(std::string_view name) {
    // Only the last dot counts: "a.b.IMG" gives "img", while "a." gives an empty extension that
    // matches no kind.
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return 0;
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    static const struct {
        const char* ext;
        TextureKind kind;
    } kinds[] = {
        {"img", TxKind::Image},     {"wsp", TxKind::WallSprite}, {"smg", TxKind::SkyImage},
        {"ims", TxKind::ImageSeq},  {"spt", TxKind::Sprite},     {"and", TxKind::SpriteSeq},
        {"anm", TxKind::Sprite3D},  {"bmp", TxKind::Bmp},        {"pmp", TxKind::PixMap},
    };
    for (const auto& k : kinds)
        if (ext == k.ext) return k.kind;
    return 0;
}

std::unique_ptr<Texture> ReadTexture(ibstream& is) { return ReadTyped<Texture>(is); }

void ReadPixels(ibstream& is, const char* what, int32_t& width, int32_t& height, std::unique_ptr<uint8_t[]>& pixels) {
    ibstream::Reading r(is, what);
    uint32_t w = is.ReadU16();
    uint32_t h = is.ReadU16();
    uint64_t size = uint64_t(w) * h;
    // 4096 x 4096 is exactly the limit and passes; 4097 x 4096 fails.
    if (size > MaxPicturePixels) is.Fail(std::string("Bad picture size reading ") + what);
    is.Need(size);
    auto px = std::make_unique<uint8_t[]>(size);
    is.Read(px.get(), size);
    width = int32_t(w);
    height = int32_t(h);
    pixels = std::move(px);
}

void WritePixels(obstream& os, int32_t width, int32_t height, const uint8_t* pixels) {
    os.WriteU16Checked(width, "picture width");
    os.WriteU16Checked(height, "picture height");
    size_t size = size_t(width) * size_t(height);
    // Without pixels the body is still written in full, because the reader expects width * height
    // bytes after the sides.
    if (pixels) {
        os.Write(pixels, size);
    } else {
        for (size_t i = 0; i < size; ++i) os.WriteU8(0);
    }
}
