/*
 * Converts between BMP files and the plain in-memory form, and gives access to single pixels. The
 * reader works through the headers, the colour table and the pixel rows in file order, checking
 * the remaining length before each batch of reads. It then rewrites the header fields to describe
 * the plain form. The writer relies on this: it puts out the fields as they stand, so code that
 * changes a bitmap's size or depth must keep them consistent.
 */
#include "editcore/bitmap.h"

#include "engine/pictures/texture.h"
#include "foundation/except.h"

namespace {

constexpr const char* Source = "EDITSRC\\BITMAP";
constexpr uint32_t BitFields = 3;  // BI_BITFIELDS: channel masks in the header

[[noreturn]] void NotABitmap() { throw panic("Not a valid bitmap header", Source, 122); }
[[noreturn]] void NotWindows() { throw panic("Not a Windows bitmap", Source, 152); }

// Raises "Not a valid bitmap header" unless n more bytes are there: a file
// cut short is no valid bitmap.
void Have(const ibstream& is, uint64_t n) {
    // The count is 64 bits wide, so sums and products passed by the reader are compared in full.
    if (n > is.Remaining()) NotABitmap();
}

// Gives 14 + 40 = 54 for 24 bits and 54 + 256 * 4 = 1078 for 8 bits.
uint32_t TableOffset(uint16_t bits) {
    return BitMap::FileHeaderSize + BitMap::InfoHeaderSize + (bits == 24 ? 0u : BitMap::TableEntries * 4u);
}

}  // namespace

BitMap::BitMap() : fileSize(TableOffset(8)), offBits(TableOffset(8)) {}

// Zero sides are allowed here, although the reader refuses them. The new 8-bit table is all zero,
// so every pixel reads as black until the table is filled.
BitMap::BitMap(int32_t w, int32_t h, uint16_t bits) : width(w), height(h), bitCount(bits) {
    if (w < 0 || h < 0 || w > MaxSide || h > MaxSide || (bits != 8 && bits != 24)) NotWindows();
    offBits = TableOffset(bits);
    imageSize = Stride() * uint32_t(h);
    fileSize = offBits + imageSize;
    if (bits == 8) table.resize(TableEntries);
    pixels.resize(imageSize);
}

BmpRGB BitMap::GetRGB(int32_t x, int32_t y) const {
    if (bitCount == 24) {
        // Rows are padded to whole 4-byte units: at width 5 a row has 15 bytes of colour and a
        // stride of 16, so the row offset must come from Stride(). The caller keeps x and y inside
        // the bitmap.
        const uint8_t* p = &pixels[size_t(y) * Stride() + size_t(x) * 3];
        return {p[2], p[1], p[0]};
    }
    const BmpQuad& q = table[pixels[size_t(y) * Stride() + size_t(x)]];
    return {q.red, q.green, q.blue};
}

void BitMap::SetIndex(int32_t x, int32_t y, uint8_t index) {
    if (bitCount == 24) throw xmsg("BitMap::SetIndex - Bitmap is true-color");
    pixels[size_t(y) * Stride() + size_t(x)] = index;
}

// For 24-bit bitmaps only: three bytes are written per pixel, where an 8-bit row holds one.
void BitMap::SetRGB(int32_t x, int32_t y, BmpRGB c) {
    uint8_t* p = &pixels[size_t(y) * Stride() + size_t(x) * 3];
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
}

ibstream& operator>>(ibstream& is, BitMap& out) {
    // The file's pixel offset counts from the bitmap's first byte, so the start is kept in case
    // the stream was not at 0.
    const size_t start = is.Tell();
    BitMap bm;
    bm.table.clear();

    Have(is, BitMap::FileHeaderSize + BitMap::InfoHeaderSize);
    bm.type = is.ReadU16();
    if (bm.type != BitMap::TypeBM) NotABitmap();
    bm.fileSize = is.ReadU32();
    bm.reserved1 = is.ReadU16();
    bm.reserved2 = is.ReadU16();
    bm.offBits = is.ReadU32();

    bm.headerSize = is.ReadU32();
    bm.width = is.ReadS32();
    bm.height = is.ReadS32();
    bm.planes = is.ReadU16();
    bm.bitCount = is.ReadU16();
    bm.compression = is.ReadU32();
    bm.imageSize = is.ReadU32();
    bm.xPelsPerMeter = is.ReadS32();
    bm.yPelsPerMeter = is.ReadS32();
    bm.clrUsed = is.ReadU32();
    bm.clrImportant = is.ReadU32();

    if (bm.bitCount != 24 && bm.bitCount != 8)
        throw panic("\"Supports only true-color and 256-color bitmaps\"", Source, 151);
    // The 108- and 124-byte versions extend the 40-byte header; the channel
    // masks of bit-field files come first in the extension.
    if (bm.headerSize != 40 && bm.headerSize != 108 && bm.headerSize != 124) NotWindows();
    // The size test above must come first: a header size below 40 would wrap in this subtraction.
    // The extension is 0, 68 or 84 bytes long.
    Have(is, bm.headerSize - BitMap::InfoHeaderSize);
    bool standardMasks = false;
    if (bm.headerSize > BitMap::InfoHeaderSize) {
        const uint32_t red = is.ReadU32(), green = is.ReadU32(), blue = is.ReadU32();
        // These masks describe the blue, green, red byte order that GetRGB expects, so such pixels
        // can be taken over unchanged. A bit-field file with the 40-byte header never gets here
        // and is refused below.
        standardMasks = red == 0x00FF0000u && green == 0x0000FF00u && blue == 0x000000FFu;
        is.Skip(bm.headerSize - BitMap::InfoHeaderSize - 12);
    }
    const bool plain = bm.compression == 0 || (bm.compression == BitFields && bm.bitCount == 24 && standardMasks);
    if (!plain) throw panic("Compessed bitmap", Source, 153);

    // Rows stored from the top (negative height) and empty sides are not
    // taken, nor sides that no picture can hold.
    if (bm.width <= 0 || bm.height <= 0 || bm.width > BitMap::MaxSide || bm.height > BitMap::MaxSide ||
        uint64_t(bm.width) * uint64_t(bm.height) > MaxPicturePixels)
        NotWindows();

    if (bm.bitCount == 8) {
        // A count of 0 stands for the full table. With 16 entries, the other 240 stay zero, so any
        // pixel byte is still a valid index into the table.
        const uint32_t entries = bm.clrUsed == 0 ? BitMap::TableEntries : bm.clrUsed;
        if (entries > BitMap::TableEntries) NotWindows();
        Have(is, uint64_t(entries) * 4);
        bm.table.resize(BitMap::TableEntries);
        for (uint32_t i = 0; i < entries; ++i) {
            BmpQuad& q = bm.table[i];
            q.blue = is.ReadU8();
            q.green = is.ReadU8();
            q.red = is.ReadU8();
            q.reserved = is.ReadU8();
        }
    }

    // The pixels start where the file header says, which may leave a gap
    // after the table; they may not overlap it.
    const size_t read = is.Tell() - start;
    // Testing this first keeps the subtractions below from wrapping. With 16 table entries, read
    // is 14 + 40 + 64 = 118; a pixel offset of 1078 then skips 960 bytes. A table in a 24-bit file
    // is passed over in the same way.
    if (bm.offBits < read) NotABitmap();
    const uint64_t size = uint64_t(bm.Stride()) * uint64_t(bm.height);
    // The length is checked before the resize, so a short file fails before memory is taken for
    // its pixels.
    Have(is, uint64_t(bm.offBits - read) + size);
    is.Skip(bm.offBits - read);
    bm.pixels.resize(size_t(size));
    is.Read(bm.pixels.data(), bm.pixels.size());

    // From here the fields describe what the writer puts out: the header extension is gone and the
    // table counts as full, which moves the pixel offset to 54 or 1078. Resolution and reserved
    // fields keep the file's values.
    bm.headerSize = BitMap::InfoHeaderSize;
    bm.compression = 0;
    bm.clrUsed = 0;
    bm.offBits = TableOffset(bm.bitCount);
    bm.imageSize = uint32_t(size);
    bm.fileSize = bm.offBits + bm.imageSize;
    // Moving only at the end leaves the caller's bitmap untouched by any earlier panic.
    out = std::move(bm);
    return is;
}

obstream& operator<<(obstream& os, const BitMap& bm) {
    os.WriteU16(bm.type);
    os.WriteU32(bm.fileSize);
    os.WriteU16(bm.reserved1);
    os.WriteU16(bm.reserved2);
    os.WriteU32(bm.offBits);
    os.WriteU32(bm.headerSize);
    os.WriteS32(bm.width);
    os.WriteS32(bm.height);
    os.WriteU16(bm.planes);
    os.WriteU16(bm.bitCount);
    os.WriteU32(bm.compression);
    os.WriteU32(bm.imageSize);
    os.WriteS32(bm.xPelsPerMeter);
    os.WriteS32(bm.yPelsPerMeter);
    os.WriteU32(bm.clrUsed);
    os.WriteU32(bm.clrImportant);
    if (bm.bitCount != 24) {
        for (uint32_t i = 0; i < BitMap::TableEntries; ++i) {
            // Missing entries are written as zeros, because the pixel offset of 1078 assumes 256
            // of them; a default-constructed bitmap has none.
            const BmpQuad q = i < bm.table.size() ? bm.table[i] : BmpQuad{};
            os.WriteU8(q.blue);
            os.WriteU8(q.green);
            os.WriteU8(q.red);
            os.WriteU8(q.reserved);
        }
    }
    if (!bm.pixels.empty()) os.Write(bm.pixels.data(), bm.pixels.size());
    return os;
}

// A panic from the reader passes through to the caller, and the unique_ptr frees the half-finished
// bitmap.
std::unique_ptr<BitMap> LoadBitMap(const std::string& path) {
    ibstream is;
    if (!is.Open(path)) throw panic("Can't open bitmap file", "TCONVERT", 108);
    auto bm = std::make_unique<BitMap>();
    is >> *bm;
    return bm;
}
