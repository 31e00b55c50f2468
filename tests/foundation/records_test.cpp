/*
 * Checks fonts, rectangles and palettes against hand-built byte images, in both directions where a
 * record is written. The usual path is to build the bytes, read them through an ibstream into an
 * object, look at the object and compare what an obstream writes back. The failure tests feed cut,
 * mislabelled or miscounted records and require the right error and an untouched target. Class
 * registration comes first, because ids and error texts depend on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "foundation/classes.h"
#include "foundation/font.h"
#include "foundation/palette.h"
#include "foundation/rect.h"
#include "records.h"
#include "support/tempdir.h"

namespace {

class RecordsTest : public ::testing::Test {
protected:
    // This runs before each test in the same process, so registering the classes again must be
    // harmless.
    void SetUp() override { RegisterFoundationClasses(); }
};

TEST_F(RecordsTest, FontRoundTripsByteExact) {
    rec::Bytes file = rec::FontRecord();
    ibstream is(file);
    Font f;
    // A new font has no glyph table, so callers must expect null until one is read or set.
    EXPECT_EQ(f.Glyphs(), nullptr);
    ReadFont(is, f);
    EXPECT_TRUE(is.AtEnd());
    ASSERT_NE(f.Glyphs(), nullptr);
    // A glyph takes eight bytes, so glyph 200 starts at byte 1600, and its first row holds its own
    // number.
    EXPECT_EQ(f.Glyphs()[8 * 200], 200);
    obstream os;
    os << f;
    EXPECT_EQ(os.Bytes(), file);
}

TEST_F(RecordsTest, FontHasNoFactory) {
    rec::Bytes file = rec::FontRecord();
    ibstream is(file);
    try {
        // The id is known here, but no object can be made from it. A font is read into an existing
        // object with ReadFont instead.
        ReadObject(is, "Font");
        FAIL();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), XStrmObj::Other);
        EXPECT_EQ(e.why(), "StramableObject: Can't create abstract class Font");
    }
}

TEST_F(RecordsTest, LoadFontReadsTheProgramsFont) {
    TempDir dir;
    {
        rec::Bytes file = rec::FontRecord();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadFont opens it.
        std::ofstream(dir / "game.fnt", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    // The case differs from the name written above, so the lookup has to ignore case.
    LoadFont(dir / "Game.FNT");
    ASSERT_NE(GameFont.Glyphs(), nullptr);
    // Byte 527 is the top row of glyph 65. The cast is needed because ~65 is the int -66, while
    // the stored byte is 190.
    EXPECT_EQ(GameFont.Glyphs()[8 * 65 + 7], uint8_t(~65));
    try {
        LoadFont(dir / "none.fnt");
        FAIL();
    } catch (const panic& e) {
        EXPECT_EQ(e.why(), "Panic failed GAMESRC\\GRTOOLS 215: !in");
    }
}

TEST_F(RecordsTest, RectSidesAreSignedSixteenBit) {
    Rect r{-5, 100, 32767, -32768};
    obstream os;
    os << r;
    EXPECT_EQ(os.Bytes(), rec::RectRecord(-5, 100, 32767, -32768));
    // -5 is 0xFFFB in sixteen bits and is stored low byte first, right after the two id bytes and
    // the version byte.
    EXPECT_EQ(os.Bytes()[3], 0xFB);
    EXPECT_EQ(os.Bytes()[4], 0xFF);
    ibstream is(os.Bytes());
    Rect back;
    is >> back;
    EXPECT_EQ(back, r);
    EXPECT_EQ(back.left, -5);
}

TEST_F(RecordsTest, RectThatDoesNotFitIsNotWritten) {
    // One side is too large and the other is one below the minimum of -32768. The second bad value
    // is in the last side, so an empty stream afterwards shows that all sides are checked before
    // even the id is written.
    for (Rect r : {Rect{40000, 0, 0, 0}, Rect{0, 0, 0, -32769}}) {
        obstream os;
        EXPECT_THROW(os << r, XStrmObj);
        EXPECT_EQ(os.Tell(), 0u);
    }
}

// Every reader: a cut record at any length is an error and leaves the target
// as it was; another class's id is reason 2 naming the class.
struct Reader {
    const char* name;
    // A complete valid record, which the test then shortens or gives a foreign id.
    rec::Bytes good;
    std::function<void(ibstream&)> read;
    // Tells whether the target still holds the values it had before the read.
    std::function<bool()> unchanged;
};

TEST_F(RecordsTest, BadInputIsAnErrorAndChangesNothing) {
    Palette pal;
    Font font;
    Rect rect{1, 2, 3, 4};
    rec::Bytes oldGlyphs(2048, 0x5A);
    font.SetGlyphs(oldGlyphs.data());
    rec::Bytes rows = rec::ShadeRows(2);
    pal.SetShadeMap(rows.data(), 2);

    // The targets are captured by reference and shared by all passes, so damage from one failed
    // read shows in the later ones too. Palette byte 5 is the third component of colour 1, which
    // is 7 in the record and 0 in the untouched palette.
    std::vector<Reader> readers = {
        {"Palette", rec::PaletteV10(3), [&](ibstream& is) { is >> pal; },
         [&] { return pal.ShadeRows() == 2 && pal.Colours()[5] == 0; }},
        {"Palette", rec::PaletteV0(), [&](ibstream& is) { is >> pal; },
         [&] { return pal.ShadeRows() == 2 && pal.Colours()[5] == 0; }},
        {"Font", rec::FontRecord(), [&](ibstream& is) { ReadFont(is, font); },
         [&] { return std::memcmp(font.Glyphs(), oldGlyphs.data(), 2048) == 0; }},
        {"Rect", rec::RectRecord(-1, -2, -3, -4), [&](ibstream& is) { is >> rect; },
         [&] { return rect == Rect{1, 2, 3, 4}; }},
    };
    for (const Reader& r : readers) {
        // Lengths run from 0 to one byte short of the whole, since the full record would be
        // accepted. Even a cut inside the id counts as Other and not as BadId.
        for (size_t n = 0; n < r.good.size(); ++n) {
            ibstream is(r.good.data(), n);
            try {
                r.read(is);
                ADD_FAILURE() << r.name << " cut at " << n << " was accepted";
            } catch (const XStrmObj& e) {
                ASSERT_EQ(e.Reason(), XStrmObj::Other) << r.name << " cut at " << n;
            }
            ASSERT_TRUE(r.unchanged()) << r.name << " cut at " << n;
        }
        for (uint16_t id : {uint16_t(0), uint16_t(0xFFFF), ClassId("GameMap"), ClassId("Rect"), ClassId("Palette")}) {
            rec::Bytes b = r.good;
            // The record's own id would make it valid again, so it is skipped. The id is put
            // together low byte first.
            if (id == (b[0] | b[1] << 8)) continue;
            b[0] = uint8_t(id);
            b[1] = uint8_t(id >> 8);
            ibstream is(b);
            try {
                r.read(is);
                ADD_FAILURE() << r.name << " with id " << id;
            } catch (const XStrmObj& e) {
                EXPECT_EQ(e.Reason(), XStrmObj::BadId);
                EXPECT_EQ(e.why(), std::string("StramableObject: Bad ID reading ") + r.name);
            }
            EXPECT_TRUE(r.unchanged());
        }
    }
}

TEST_F(RecordsTest, PaletteRowCountsAreChecked) {
    Palette pal;
    // rows is the count stated in the record, and present is the number of rows that really follow
    // it.
    struct Case {
        uint16_t rows;
        uint32_t present;
        const char* text;
    } cases[] = {
        {0, 0, "StramableObject: Palette has no shade rows"},
        {0, 5, "StramableObject: Palette has no shade rows"},
        {65535, 1, "StramableObject: Unexpected end of file reading Palette"},
        {40, 39, "StramableObject: Unexpected end of file reading Palette"},
    };
    // A count of zero is refused whether or not rows follow. A count of 65535 promises 16,776,960
    // bytes but only 256 are there, which must end in the ordinary end-of-file error.
    for (const Case& c : cases) {
        rec::Bytes b = rec::PaletteV10(c.rows, c.present);
        ibstream is(b);
        try {
            is >> pal;
            ADD_FAILURE() << c.rows;
        } catch (const XStrmObj& e) {
            EXPECT_EQ(e.why(), c.text) << c.rows;
        }
        EXPECT_EQ(pal.ShadeRows(), 0u);
    }
    // The largest count the record can hold is read when the rows are there.
    rec::Bytes big = rec::PaletteV10(65535);
    ibstream is(big);
    is >> pal;
    EXPECT_EQ(pal.ShadeRows(), 65535u);
    // The level is held to the last row, 65534.
    EXPECT_EQ(pal.ShadeRow(1 << 30), pal.ShadeTable() + size_t(65534) * 256);
}

}  // namespace
