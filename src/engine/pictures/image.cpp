/*
 * Creates, reads and writes column-stored pictures. Image, WallSprite and SkyImage share ReadBody
 * and WriteBody; the last two put a version for the Image part in front of the body, so their Read
 * and Write must handle it first.
 */
#include "engine/pictures/image.h"

WR_STREAMABLE_IMPL(Image, 0);
WR_STREAMABLE_IMPL(WallSprite, 0);
WR_STREAMABLE_IMPL(SkyImage, 0);

namespace {
bool PowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }
// The smallest k with 2^k >= v, which is exact for a power of two: 64 gives 6.
int32_t Log2(int32_t v) {
    int32_t k = 0;
    while ((int32_t(1) << k) < v) ++k;
    return k;
}
}  // namespace

Image::Image(int32_t w, int32_t h, const TextureDrawTable* table) : Texture(table, Opaque) {
    if (!PowerOfTwo(w) || w > 65536) throw panic("i < 0", "GAMESRC\\IMAGE", 41);
    if (!PowerOfTwo(h) || h > (1 << MaxLog2Height) || uint64_t(w) * uint64_t(h) > MaxPicturePixels)
        throw panic("i < 0", "GAMESRC\\IMAGE", 44);
    widthMask = w - 1;
    heightMask = h - 1;
    log2Height = Log2(h);
    pixels = std::make_unique<uint8_t[]>(size_t(w) * size_t(h));
}

void Image::ReadBody(ibstream& is) {
    ibstream::Reading r(is, ClassName());
    uint32_t wm = is.ReadU16();
    uint32_t lh = is.ReadU16();
    uint8_t colour = is.ReadU8();
    if (lh > uint32_t(MaxLog2Height)) is.Fail(std::string("Bad picture size reading ") + ClassName());
    // A width mask of 63 and a log2 height of 7 give 64 << 7 = 8192 bytes.
    uint64_t size = uint64_t(wm + 1) << lh;
    if (size > MaxPicturePixels) is.Fail(std::string("Bad picture size reading ") + ClassName());
    is.Need(size);
    auto px = std::make_unique<uint8_t[]>(size);
    is.Read(px.get(), size);
    // The fields change only after the pixels have been read, so a failed read leaves the old
    // picture whole.
    repColour = colour;
    widthMask = int32_t(wm);
    log2Height = int32_t(lh);
    heightMask = (int32_t(1) << lh) - 1;
    pixels = std::move(px);
}

void Image::WriteBody(obstream& os) {
    // The range tests come first because Size() shifts by log2Height. A default-built picture
    // passes them with size 1 and panics on its missing pixels instead.
    size_t size = widthMask >= 0 && log2Height >= 0 && log2Height <= MaxLog2Height ? Size() : 0;
    if (!size) throw panic("!i", "GAMESRC\\IMAGE", 83);
    if (!pixels) throw panic("!data", "GAMESRC\\IMAGE", 84);
    os.WriteU16Checked(widthMask, "Image width");
    os.WriteU16(uint16_t(log2Height));
    os.WriteU8(repColour);
    os.Write(pixels.get(), size);
}

void Image::Read(ibstream& is, uint8_t) { ReadBody(is); }
void Image::Write(obstream& os) { WriteBody(os); }

// The wall sprite and the sky carry the Image part with its own version.
void WallSprite::Read(ibstream& is, uint8_t) {
    ReadPartVersion(is);
    ReadBody(is);
}
void WallSprite::Write(obstream& os) {
    WritePartVersion(os, Image::Class);
    WriteBody(os);
}
void SkyImage::Read(ibstream& is, uint8_t) {
    ReadPartVersion(is);
    ReadBody(is);
}
void SkyImage::Write(obstream& os) {
    WritePartVersion(os, Image::Class);
    WriteBody(os);
}
