// The BMP reader and writer on files built in code.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "bmpfile.h"
#include "editcore/bitmap.h"
#include "foundation/except.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

// A 2 x 2 24-bit file: rows of 6 pixel bytes and 2 of padding.
BmpFile TrueColour() {
    // The other fields keep BmpFile's defaults: a 40-byte header, 24 bits, no compression. That
    // makes 14 + 40 + 16 = 70 bytes, the size the cuts in the bad cases count from.
    BmpFile f;
    // Each pixel is stored blue, green, red and the bottom row comes first, so (0, 0) reads back
    // as red 3, green 2, blue 1. All twelve values differ, so swapped channels, columns or rows
    // would show.
    f.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    return f;
}

// A panic from the reader is not caught here, so a good file that is refused fails the test that
// called it.
BitMap Read(const std::vector<uint8_t>& bytes) {
    ibstream is(bytes, "test.bmp");
    BitMap bm;
    is >> bm;
    return bm;
}

// One damaged file and the panic it must raise: condition and line are compared with what the
// caught panic reports.
struct Bad {
    const char* name;
    BmpFile file;
    size_t cut;  // bytes cut off the end
    const char* condition;
    int line;
};

// Every call starts from a fresh TrueColour(), so a case differs from a good file only in the
// fields its lambda sets. The parameter is a plain function pointer, so the lambdas can't capture
// anything.
BmpFile With(void (*change)(BmpFile&)) {
    BmpFile f = TrueColour();
    change(f);
    return f;
}

TEST(BitMapRead, RefusesBadFilesWithTheirTexts) {
    const char* header = "Not a valid bitmap header";
    const char* windows = "Not a Windows bitmap";
    // The cuts are sized to stop inside one part of the file. Of 70 bytes, cutting 60 leaves 10,
    // less than the 14-byte file header; cutting 36 leaves 34, which ends 20 bytes into the info
    // header. An offset shifted by 1 leaves 15 bytes where the pixels need 16.
    const Bad cases[] = {
        {"not BM", With([](BmpFile& f) { f.type = 0x4D43; }), 0, header, 122},
        {"4 bits per pixel", With([](BmpFile& f) { f.bits = 4; }), 0,
         "\"Supports only true-color and 256-color bitmaps\"", 151},
        {"32 bits per pixel", With([](BmpFile& f) { f.bits = 32; }), 0,
         "\"Supports only true-color and 256-color bitmaps\"", 151},
        {"12-byte header", With([](BmpFile& f) { f.headerSize = 12; }), 0, windows, 152},
        {"40-byte header, run-length coded", With([](BmpFile& f) { f.compression = 1; }), 0, "Compessed bitmap", 153},
        {"108-byte header, run-length coded",
         With([](BmpFile& f) { f.headerSize = 108; f.compression = 1; }), 0, "Compessed bitmap", 153},
        {"124-byte header, bit fields of another layout",
         With([](BmpFile& f) { f.headerSize = 124; f.compression = 3; f.masks[0] = 0xFF; f.masks[2] = 0xFF0000; }), 0,
         "Compessed bitmap", 153},
        {"40-byte header with bit fields", With([](BmpFile& f) { f.compression = 3; }), 0, "Compessed bitmap", 153},
        {"8 bits with bit fields",
         With([](BmpFile& f) { f.headerSize = 108; f.compression = 3; f.bits = 8; f.table.assign(1024, 0); }), 0,
         "Compessed bitmap", 153},
        {"file header cut short", TrueColour(), 16 + 40 + 4, header, 122},
        {"info header cut short", TrueColour(), 16 + 20, header, 122},
        {"larger header cut short", With([](BmpFile& f) { f.headerSize = 124; f.pixels.clear(); }), 30, header, 122},
        {"pixels cut short", TrueColour(), 1, header, 122},
        {"colour table cut short", With([](BmpFile& f) { f.bits = 8; f.table.assign(1024, 0); f.pixels.clear(); }), 1,
         header, 122},
        {"pixel offset inside the headers", With([](BmpFile& f) { f.offShift = -4; }), 0, header, 122},
        {"pixel offset beyond the end", With([](BmpFile& f) { f.offShift = 1; }), 0, header, 122},
        {"more than 256 colours used", With([](BmpFile& f) { f.bits = 8; f.clrUsed = 257; }), 0, windows, 152},
        {"negative height (rows from the top)", With([](BmpFile& f) { f.height = -2; }), 0, windows, 152},
        {"width 0", With([](BmpFile& f) { f.width = 0; }), 0, windows, 152},
        {"height 0", With([](BmpFile& f) { f.height = 0; }), 0, windows, 152},
        {"width above 65535", With([](BmpFile& f) { f.width = 65536; f.height = 1; }), 0, windows, 152},
        {"huge width x height", With([](BmpFile& f) { f.width = 0x7FFFFFFF; f.height = 0x7FFFFFFF; }), 0, windows, 152},
        {"width x height above what pictures hold", With([](BmpFile& f) { f.width = 65535; f.height = 65535; }), 0,
         windows, 152},
        {"sides that fit, pixels the file does not have", With([](BmpFile& f) { f.width = 4096; f.height = 4096; }), 0,
         header, 122},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.file.Bytes();
        // A cut larger than the file would wrap the unsigned subtraction below and ask resize for
        // a huge vector.
        ASSERT_LE(c.cut, bytes.size());
        bytes.resize(bytes.size() - c.cut);
        // A bitmap with known contents to read into, so that the checks after the catch can tell
        // whether a failed read touched it.
        BitMap bm(1, 1);
        try {
            ibstream is(bytes, "bad.bmp");
            is >> bm;
            // Reached only when the reader accepts the bad file. An exception of another type than
            // panic is not caught and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const panic& p) {
            EXPECT_EQ(p.Condition(), c.condition);
            EXPECT_EQ(p.Source(), "EDITSRC\\BITMAP");
            EXPECT_EQ(p.Line(), c.line);
        }
        EXPECT_EQ(bm.width, 1) << "left as it was";
        // One 8-bit pixel is a row of one byte padded to four.
        EXPECT_EQ(bm.pixels.size(), 4u);
    }
}

TEST(BitMapRead, TakesTheLargerHeadersAndShortTables) {
    struct Good {
        const char* name;
        BmpFile file;
    };
    // For the larger headers Bytes() writes the three masks after the first 40 bytes and fills up
    // with zeros. The default masks describe the same blue, green, red byte order as plain 24-bit
    // pixels, which is why bit fields are accepted here and refused when the masks are swapped.
    const Good cases[] = {
        {"40-byte header", TrueColour()},
        {"108-byte header", With([](BmpFile& f) { f.headerSize = 108; })},
        {"124-byte header", With([](BmpFile& f) { f.headerSize = 124; })},
        {"124-byte header, standard bit fields", With([](BmpFile& f) { f.headerSize = 124; f.compression = 3; })},
        {"a gap before the pixels", With([](BmpFile& f) { f.gap = 6; })},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.name);
        BitMap bm = Read(c.file.Bytes());
        // Whatever header the file had, the bitmap in memory describes the plain form: a 40-byte
        // header, no compression, and pixels at 14 + 40 = 54. The file with the gap has its pixels
        // at 60 and must still report 54.
        EXPECT_EQ(bm.headerSize, 40u);
        EXPECT_EQ(bm.compression, 0u);
        EXPECT_EQ(bm.offBits, 54u);
        EXPECT_EQ(bm.GetRGB(0, 0), (BmpRGB{3, 2, 1}));
        EXPECT_EQ(bm.GetRGB(1, 0), (BmpRGB{6, 5, 4}));
        EXPECT_EQ(bm.GetRGB(0, 1), (BmpRGB{9, 8, 7}));
        EXPECT_EQ(bm.GetRGB(1, 1), (BmpRGB{12, 11, 10}));
    }

    // Two colours used: the pixels follow the two entries, the rest is black.
    BmpFile f;
    f.headerSize = 108;
    f.bits = 8;
    // Without this count an 8-bit file stands for a full table of 256 entries, and the eight pixel
    // bytes would be taken for colours.
    f.clrUsed = 2;
    // Entries are blue, green, red and a spare byte, so entry 0 is red 30, green 20, blue 10.
    f.table = {10, 20, 30, 0, 40, 50, 60, 0};
    f.pixels = {1, 0, 0, 0, 0, 1, 0, 0};
    BitMap bm = Read(f.Bytes());
    // The table is filled up to 256 entries, so a pixel index beyond the two stored ones still
    // finds an entry.
    ASSERT_EQ(bm.table.size(), 256u);
    EXPECT_EQ(bm.GetRGB(0, 0), (BmpRGB{60, 50, 40}));
    EXPECT_EQ(bm.GetRGB(1, 0), (BmpRGB{30, 20, 10}));
    EXPECT_EQ(bm.GetRGB(1, 1), (BmpRGB{60, 50, 40}));
    EXPECT_EQ(bm.table[2], BmpQuad{});
}

TEST(BitMapWrite, RoundTrips) {
    struct Case {
        const char* name;
        uint16_t bits;
        int32_t w, h;
    };
    // The widths are chosen so that each row needs padding: 5 bytes become 8, 9 become 12 and 1
    // becomes 4.
    const Case cases[] = {{"8 bits", 8, 5, 3}, {"24 bits", 24, 3, 2}, {"8 bits, one pixel", 8, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitMap bm(c.w, c.h, c.bits);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                // The depth decides the setter, because SetIndex throws on a true-colour bitmap.
                if (c.bits == 8)
                    bm.SetIndex(x, y, uint8_t(x * 7 + y * 3));
                else
                    bm.SetRGB(x, y, {uint8_t(x), uint8_t(y), uint8_t(x + y * 16)});
            }
        // Blue rises while green falls, so each entry differs from the others and a shifted table
        // would show.
        for (size_t i = 0; i < bm.table.size(); ++i) bm.table[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
        obstream os;
        os << bm;
        // The size kept in the header must be the number of bytes really written.
        EXPECT_EQ(os.Bytes().size(), bm.fileSize);
        BitMap back = Read(os.Bytes());
        obstream again;
        again << back;
        EXPECT_EQ(again.Bytes(), os.Bytes());
        // Equal bytes only prove that the two writes agree. Comparing with the first bitmap also
        // catches a loss that the first write made and the second repeated.
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) EXPECT_EQ(back.GetRGB(x, y), bm.GetRGB(x, y));
    }
}

TEST(BitMapWrite, ThreePixelRowTakesFourBytes) {
    BitMap bm(3, 2);
    EXPECT_EQ(bm.Stride(), 4u);
    EXPECT_EQ(bm.imageSize, 8u);
    // 1078 is 14 + 40 + 256 x 4: the file header, the info header and the full colour table.
    EXPECT_EQ(bm.fileSize, 1078u + 8u);
    bm.SetIndex(2, 1, 77);
    obstream os;
    os << bm;
    ASSERT_EQ(os.Bytes().size(), 1086u);
    // Row 1 starts one stride of 4 after row 0, so column 2 of it is byte 1084.
    EXPECT_EQ(os.Bytes()[1078 + 4 + 2], 77);
    EXPECT_EQ(BitMap::Stride(3, 24), 12u);
    // Four pixels of 3 bytes already fill 12, so no padding is added.
    EXPECT_EQ(BitMap::Stride(4, 24), 12u);
    EXPECT_EQ(BitMap::Stride(5, 8), 8u);
}

TEST(BitMap, EmptyAndTrueColourSetIndex) {
    // The empty bitmap has the header of an 8-bit file with a full table, although it holds
    // neither entries nor pixels.
    BitMap empty;
    EXPECT_EQ(empty.fileSize, 1078u);
    EXPECT_EQ(empty.offBits, 1078u);
    EXPECT_EQ(empty.bitCount, 8);
    EXPECT_TRUE(empty.table.empty());
    EXPECT_TRUE(empty.pixels.empty());
    BitMap tc(2, 2, 24);
    try {
        tc.SetIndex(0, 0, 1);
        ADD_FAILURE() << "stored";
    } catch (const xmsg& e) {
        EXPECT_EQ(e.why(), "BitMap::SetIndex - Bitmap is true-color");
    }
}

TEST(LoadBitMap, ReadsAFileOrPanics) {
    TempDir dir;
    // The earlier tests read from memory; this one goes through a file on disk.
    WriteBytes(dir / "a.bmp", TrueColour().Bytes());
    EXPECT_EQ(LoadBitMap(dir / "a.bmp")->GetRGB(1, 1), (BmpRGB{12, 11, 10}));
    try {
        LoadBitMap(dir / "missing.bmp");
        ADD_FAILURE() << "opened";
    } catch (const panic& p) {
        EXPECT_EQ(p.Condition(), "Can't open bitmap file");
        // A file that can't be opened is reported under another source name than one whose
        // contents are refused.
        EXPECT_EQ(p.Source(), "TCONVERT");
        EXPECT_EQ(p.Line(), 108);
    }
}

}  // namespace
