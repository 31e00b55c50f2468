/*
 * Exercises reading a palette from its two record forms, writing it back, and turning a shade
 * level into a 256-byte row. Reading or activating a palette publishes it through the globals
 * ActivePalette, ShadeMap and MaxShadeLevel, so the tests look at both the object and those
 * globals. Each test keeps its palette local, and destroying the active one clears the globals
 * again, which the checks for a null ActivePalette rely on. Old-form records also depend on the
 * global file name that the fixture restores.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>

#include "foundation/palette.h"
#include "records.h"
#include "support/tempdir.h"
#include "support/files.h"

namespace {

class PaletteTest : public ::testing::Test {
protected:
    // Several tests point this global into a temporary directory, so it goes back to the default
    // before another test can use the stale path.
    void TearDown() override { ShadeMapFileName = "shade.map"; }
};

TEST_F(PaletteTest, Version10RoundTripsByteExactAndActivates) {
    for (uint16_t rows : {1, 3, 32}) {
        rec::Bytes file = rec::PaletteV10(rows);
        ibstream is(file);
        Palette p;
        is >> p;
        EXPECT_TRUE(is.AtEnd());
        EXPECT_EQ(p.ShadeRows(), rows);
        // 768 is 256 colours of three bytes each.
        EXPECT_EQ(0, std::memcmp(p.Colours(), rec::Colours().data(), 768));
        EXPECT_EQ(ActivePalette, &p);
        EXPECT_EQ(ShadeMap, p.ShadeTable());
        // This is the highest row index and not the count, so 32 rows give 31.
        EXPECT_EQ(MaxShadeLevel, rows - 1);

        obstream os;
        os << p;
        EXPECT_EQ(os.Bytes(), file) << rows << " rows";
    }
}

TEST_F(PaletteTest, ShadeRowClampsToTheRowsPresent) {
    rec::Bytes file = rec::PaletteV10(3);
    ibstream is(file);
    Palette p;
    is >> p;
    const uint8_t* t = p.ShadeTable();
    // With three rows, level 103 is held to row 2, which starts at offset 512, and negative levels
    // go to row 0. INT_MIN and INT_MAX catch a clamp whose arithmetic would overflow.
    struct Case {
        int32_t level;
        int row;
    } cases[] = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {103, 2}, {INT_MAX, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.ShadeRow(c.level), t + 256 * c.row) << c.level;
        // The free function works from the published globals and agrees with the method because
        // reading made p the active palette.
        EXPECT_EQ(ShadeMapRow(c.level), t + 256 * c.row) << c.level;
    }
}

TEST_F(PaletteTest, OneRowServesEveryLevel) {
    rec::Bytes file = rec::PaletteV10(1);
    ibstream is(file);
    Palette p;
    is >> p;
    EXPECT_EQ(MaxShadeLevel, 0);
    for (int32_t level : {-5, 0, 1, 8, 1000}) EXPECT_EQ(p.ShadeRow(level), p.ShadeTable());
}

TEST_F(PaletteTest, WithoutShadeMapRowsAreTheIdentity) {
    Palette p;
    EXPECT_EQ(p.ShadeRows(), 0u);
    // With no rows loaded the level does not matter, and looking a colour up in the returned row
    // gives the same colour back.
    const uint8_t* row = p.ShadeRow(5);
    for (int c = 0; c < 256; ++c) ASSERT_EQ(row[c], c);
    obstream os;
    EXPECT_THROW(os << p, XStrmObj);  // a palette without rows is not written
}

TEST_F(PaletteTest, OldFormTakesItsRowsFromTheShadeMapFile) {
    TempDir dir;
    rec::Bytes shades = rec::ShadeRows(32);
    shades.push_back(0xEE);  // bytes after the 8192 are not read
    WriteBytes(dir / "shade.map", shades);
    ShadeMapFileName = dir / "SHADE.MAP";  // matched without regard to case

    rec::Bytes file = rec::PaletteV0();
    // Two bytes of id, one of version and 768 of colours. The old form carries no row count.
    ASSERT_EQ(file.size(), 771u);
    file.push_back(0x77);  // the next record's first byte
    ibstream is(file);
    Palette p;
    is >> p;
    EXPECT_EQ(is.Tell(), 771u);
    EXPECT_EQ(p.ShadeRows(), 32u);
    EXPECT_EQ(MaxShadeLevel, 31);

    // Written back, it is a version-10 record with the file's 32 rows.
    obstream os;
    os << p;
    EXPECT_EQ(os.Bytes(), rec::PaletteV10(32));
}

TEST_F(PaletteTest, OldFormWithoutShadeMapFilePanicsAndKeepsThePalette) {
    TempDir dir;
    ShadeMapFileName = dir / "missing.map";
    // The palette first gets two valid rows, so the failed read below has a state that it must
    // leave alone.
    rec::Bytes good = rec::PaletteV10(2);
    ibstream gs(good);
    Palette p;
    gs >> p;

    rec::Bytes file = rec::PaletteV0();
    ibstream is(file);
    try {
        is >> p;
        FAIL() << "no panic";
    } catch (const panic& e) {
        EXPECT_EQ(e.why(), "Panic failed GAMESRC\\PALETTE 55: !ib");
    }
    EXPECT_EQ(p.ShadeRows(), 2u);
    EXPECT_EQ(0, std::memcmp(p.Colours(), rec::Colours().data(), 768));
}

TEST_F(PaletteTest, ShortShadeMapFileIsAnError) {
    TempDir dir;
    // 31 rows are 7936 bytes, one row short of the 8192 that the old form needs.
    WriteBytes(dir / "shade.map", rec::ShadeRows(31));
    ShadeMapFileName = dir / "shade.map";
    rec::Bytes file = rec::PaletteV0();
    ibstream is(file);
    Palette p;
    try {
        is >> p;
        FAIL() << "no error";
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), XStrmObj::Other);
        EXPECT_EQ(e.why(), "StramableObject: Unexpected end of file reading shade map");
    }
    EXPECT_EQ(p.ShadeRows(), 0u);
    // A failed read must not publish the palette either.
    EXPECT_EQ(ActivePalette, nullptr);
}

TEST_F(PaletteTest, DestroyingTheActivePaletteWithdrawsTheShadeState) {
    {
        rec::Bytes file = rec::PaletteV10(4);
        ibstream is(file);
        Palette p;
        is >> p;
        EXPECT_EQ(MaxShadeLevel, 3);
    }
    EXPECT_EQ(ActivePalette, nullptr);
    EXPECT_EQ(ShadeMap, nullptr);
    EXPECT_EQ(ShadeMapRow(7), IdentityShadeRow.data());
}

TEST_F(PaletteTest, SetShadeMapRepublishesTheActivePalette) {
    Palette p;
    rec::Bytes rows = rec::ShadeRows(9);
    p.SetShadeMap(rows.data(), 9);
    EXPECT_EQ(ActivePalette, nullptr);  // not active until activated
    p.Activate();
    EXPECT_EQ(MaxShadeLevel, 8);
    // The palette is active by now, so going from nine rows to two must lower the published
    // maximum from 8 to 1 without another Activate.
    p.SetShadeMap(rows.data(), 2);
    EXPECT_EQ(MaxShadeLevel, 1);
    // The published pointer must follow the palette's current table, or drawing would use rows
    // that were replaced.
    EXPECT_EQ(ShadeMap, p.ShadeTable());
    EXPECT_THROW(p.SetShadeMap(rows.data(), 0), XStrmObj);
}

TEST_F(PaletteTest, SetIsNotAvailable) {
    Palette p;
    try {
        p.Set();
    } catch (const xmsg& e) {
        EXPECT_EQ(e.why(), "Palette::Set - Doesn't work in windows");
    }
}

}  // namespace
