// One-column harness for the pictures' column routines.
#include <vector>

#include "engine/pictures/reftex.h"
#include "engine/render/columns.h"
#include "fixture.h"

namespace {

class ColumnTest : public RenderTest {};

// Which rows of column x differ from the sentinel.
std::vector<int32_t> PaintedRows(int32_t x) {
    // A pixel painted in the sentinel's own colour, 0xEE, would count as untouched, so cases that
    // use this must paint other colours.
    std::vector<int32_t> rows;
    for (int32_t r = 0; r < FrameHeight; ++r)
        if (FrameBuffer[size_t(r) * FrameWidth + size_t(x)] != Sentinel) rows.push_back(r);
    return rows;
}

// Both ends are included; a greater than b gives an empty list.
std::vector<int32_t> Range(int32_t a, int32_t b) {
    std::vector<int32_t> v;
    for (int32_t r = a; r <= b; ++r) v.push_back(r);
    return v;
}

TEST_F(ColumnTest, RowsFromEdgesAndClipping) {
    struct Case {
        double from, to;
        int32_t clipBottom, clipTop;
        std::vector<int32_t> rows;
    };
    // A row is painted when it starts at or above the lower edge and below the upper one: 10.5 to
    // 20.0 gives 11..19, while 10.0 to 20.5 gives 10..20. The clip rows are inclusive at both
    // ends.
    const Case cases[] = {
        {10.5, 20.0, 0, 239, Range(11, 19)},
        {10.0, 20.5, 0, 239, Range(10, 20)},
        {10.0, 10.5, 0, 239, Range(10, 10)},
        {10.2, 10.9, 0, 239, {}},      // no row start inside the part
        {50.0, 60.0, 0, 40, {}},       // wholly above clipTop
        {50.0, 60.0, 70, 239, {}},     // wholly below clipBottom
        {50.0, 60.0, 55, 57, Range(55, 57)},
        {-30.0, 300.0, 0, 239, Range(0, 239)},
        {-30.0, 300.0, -5, 400, Range(0, 239)},  // open rows beyond the frame
    };
    auto img = TestImage(8, 16);
    for (const Case& c : cases) {
        // PaintedRows looks at the whole column, so rows left by the case before would spoil the
        // comparison.
        std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
        d.clipBottom = c.clipBottom;
        d.clipTop = c.clipTop;
        Columns::ImageWallShaded(*img, d, 0, Rows(c.from), Rows(c.to));
        EXPECT_EQ(PaintedRows(d.column), c.rows) << c.from << ".." << c.to;
    }
}

TEST_F(ColumnTest, TexturedWallRowsStartAtTheBottomEdgeAndRepeat) {
    auto img = TestImage(8, 64);
    d.texColumn = 3;
    d.depth8 = 0x8000;  // half a picture row per screen row
    // The upper edge at 256 lies beyond the frame, so clipTop ends the column.
    Columns::ImageWallShaded(*img, d, 0, 0, Rows(256));
    // Row 130 shows picture row 65 % 64 = 1. The 3 added is the fixture's shade row 3.
    for (int32_t r = 0; r < FrameHeight; ++r)
        ASSERT_EQ(At(d.column, r), uint8_t(img->At(3, (r / 2) % 64) + 3)) << r;

    // The row offset and a bottom edge between rows: row 10 lies 0.5 rows
    // above the edge at 9.5, so it shows picture row offset + 0.5 * step.
    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
    d.depth8 = 0x20000;
    d.texColumn = -1;  // wraps to column 7
    Columns::ImageWallShaded(*img, d, 60, Rows(9.5), Rows(14));
    // At two picture rows per screen row, row 10 shows 60 + 1 = 61 and row 11 shows 63; row 12
    // reaches 65 and wraps to 1.
    for (int32_t r = 10; r <= 13; ++r) EXPECT_EQ(At(d.column, r), uint8_t(img->At(7, (60 + 1 + 2 * (r - 10)) % 64) + 3));
}

TEST_F(ColumnTest, EdgedAndFlatWallColumns) {
    auto img = TestImage(8, 8);
    // Row k of the fixture's shade map adds k, so the edge colour is 40 + 8 = 48.
    const uint8_t edge = uint8_t(img->repColour + 8);  // shade row 8
    Columns::ImageWallEdged(*img, d, 0, Rows(5), Rows(6));
    EXPECT_EQ(PaintedRows(d.column), Range(5, 5));
    EXPECT_EQ(At(d.column, 5), edge);

    // Two rows are both edge, with no picture row between them; a part needs three rows to show
    // any.
    Columns::ImageWallEdged(*img, d, 0, Rows(20), Rows(22));
    EXPECT_EQ(At(d.column, 20), edge);
    EXPECT_EQ(At(d.column, 21), edge);

    Columns::ImageWallEdged(*img, d, 0, Rows(30), Rows(33));
    EXPECT_EQ(At(d.column, 31), img->At(0, 1));  // unshaded texel between the edges

    // Column 100 now lies inside the piece, so only its end rows take the edge colour. Once
    // firstColumn equals the column, the whole column is the piece's side edge.
    d.firstColumn = 90;
    d.lastColumn = 110;
    Columns::ImageWallFlat(*img, d, 0, Rows(40), Rows(44));
    EXPECT_EQ(At(d.column, 40), edge);
    EXPECT_EQ(At(d.column, 41), img->repColour);
    EXPECT_EQ(At(d.column, 43), edge);
    d.firstColumn = d.column;
    Columns::ImageWallFlat(*img, d, 0, Rows(50), Rows(54));
    for (int32_t r = 50; r <= 53; ++r) EXPECT_EQ(At(d.column, r), edge);
}

TEST_F(ColumnTest, EdgeColourWithFewShadeRowsUsesTheDarkest) {
    // Edges want shade row 8, but this map ends at row 3, which adds 30: the edge of colour 7
    // becomes 37, and the row between stays 7.
    uint8_t table[4 * 256];
    for (uint32_t k = 0; k < 4; ++k)
        for (uint32_t c = 0; c < 256; ++c) table[k * 256 + c] = uint8_t(c + 10 * k);
    palette.SetShadeMap(table, 4);
    Poly poly(7);
    Columns::PolyWallEdged(poly, d, 0, Rows(5), Rows(8));
    EXPECT_EQ(At(d.column, 5), 7 + 30);
    EXPECT_EQ(At(d.column, 6), 7);
    EXPECT_EQ(At(d.column, 7), 7 + 30);
}

TEST_F(ColumnTest, SeeThroughWallSkipsColourZeroAndShadesLikeAnImage) {
    auto ws = std::make_unique<WallSprite>(4, 16);
    auto img = TestImage(4, 16);
    // The sprite has colour 5 on odd rows and 0 on even ones, the image 5 on both. Drawn side by
    // side, odd rows must match and even rows must keep the sentinel.
    for (int32_t y = 0; y < 16; ++y) {
        ws->At(2, y) = (y % 2) ? 5 : 0;
        img->At(2, y) = 5;
    }
    d.texColumn = 2;
    Columns::WallSpriteShaded(*ws, d, 0, 0, Rows(40));
    // Moves the column and CurrentColumnOffset together, so the two stay in step.
    AtColumn(101);
    Columns::ImageWallShaded(*img, d, 0, 0, Rows(40));
    for (int32_t r = 0; r < 40; ++r) {
        if (r % 2)
            EXPECT_EQ(At(100, r), At(101, r)) << r;
        else
            EXPECT_EQ(At(100, r), Sentinel) << r;
    }
    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
    AtColumn(100);
    Columns::WallSpriteUnshaded(*ws, d, 0, 0, Rows(4));
    EXPECT_EQ(At(100, 1), 5);
    EXPECT_EQ(At(100, 2), Sentinel);
}

TEST_F(ColumnTest, SpriteColumnsMirrorAndStayInsideTheSprite) {
    auto sp = std::make_unique<Sprite>(5, 4);
    for (int32_t x = 0; x < 5; ++x)
        for (int32_t y = 0; y < 4; ++y) sp->At(x, y) = uint8_t(1 + x * 16 + y);
    d.spriteScale = 0x10000;
    // Mirrored columns count down from the sprite's last: texColumn 0 picks column 4 and -1 picks
    // column 3.
    d.flags = DrawFlag::Mirrored;
    d.texColumn = -1;
    Columns::SpriteUnshaded(*sp, d, 0, 0, Rows(4));
    EXPECT_EQ(At(100, 0), sp->At(3, 0));
    d.texColumn = 0;
    Columns::SpriteUnshaded(*sp, d, 0, Rows(10), Rows(14));
    EXPECT_EQ(At(100, 10), sp->At(4, 0));
    EXPECT_EQ(At(100, 13), sp->At(4, 3));

    // A part taller than the sprite at this scale stops at the sprite's top.
    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
    d.flags = 0;
    d.texColumn = 1;
    // One and a half sprite rows per screen row: screen rows 0, 1 and 2 show sprite rows 0, 1 and
    // 3, and row 3 would need 4.5, past the height of 4.
    d.spriteScale = 0x18000;
    Columns::SpriteShaded(*sp, d, 0, 0, Rows(200));
    EXPECT_EQ(PaintedRows(100), Range(0, 2));
    EXPECT_EQ(At(100, 1), sp->At(1, 1) + 3);

    // Raised to clipBottom, the rows start that far into the sprite.
    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
    d.spriteScale = 0x10000;
    d.clipBottom = 22;
    Columns::SpriteUnshaded(*sp, d, 0, Rows(20), Rows(24));
    EXPECT_EQ(PaintedRows(100), Range(22, 23));
    EXPECT_EQ(At(100, 22), sp->At(1, 2));

    // Columns outside the sprite draw nothing.
    std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
    // With clipBottom still at 22, rows 0..3 would be clipped away and the check would pass for
    // any column.
    d.clipBottom = 0;
    for (int32_t c : {-1, 5, 1000}) {
        d.texColumn = c;
        Columns::SpriteUnshaded(*sp, d, 0, 0, Rows(4));
    }
    EXPECT_TRUE(PaintedRows(100).empty());
}

TEST_F(ColumnTest, ScaledWallDrawsTheTargetLarger) {
    auto img = TestImage(8, 16);
    ScaledTexture sc;
    ASSERT_TRUE(sc.SetTarget(img.get()));
    // The scale is an exponent of two: 1 doubles the target, so texColumn 6 becomes 3 and each
    // picture row fills two screen rows.
    sc.SetScale(1);
    d.texColumn = 6;  // column 3 of the target at twice the size
    Columns::ScaledWall0(sc, d, 0, 0, Rows(8));
    for (int32_t r = 0; r < 8; ++r) EXPECT_EQ(At(100, r), img->At(3, r / 2) + 3) << r;
    // The record must come back unchanged, although the target is drawn with another column and
    // step.
    EXPECT_EQ(d.texColumn, 6);
    EXPECT_EQ(d.depth8, 0x10000);

    // A stored exponent beyond the range draws as the nearest in range.
    for (int32_t stored : {9, 40, INT32_MAX}) {
        SCOPED_TRACE(stored);
        ScaledTexture far, eight;
        far.SetTarget(img.get());
        eight.SetTarget(img.get());
        // Written straight to the field, so the value reaches the draw routine without passing
        // through SetScale.
        far.scale = stored;
        eight.SetScale(8);
        d.texColumn = 3 << 8;  // column 3 at 256 times the size
        AtColumn(60);
        Columns::ScaledWall0(eight, d, 0, 0, Rows(8));
        AtColumn(61);
        Columns::ScaledWall0(far, d, 0, 0, Rows(8));
        // Two untouched columns would compare equal too, so column 61 must hold paint first.
        ASSERT_FALSE(PaintedRows(61).empty());
        for (int32_t r = 0; r < 8; ++r) EXPECT_EQ(At(61, r), At(60, r)) << r;
    }

    ScaledTexture none;
    none.SetTarget(nullptr);
    // Column 50 has not been drawn on in this test, so any painted row would come from the call
    // with no target.
    AtColumn(50);
    Columns::ScaledWall0(none, d, 0, 0, Rows(8));
    EXPECT_TRUE(PaintedRows(50).empty());
}

TEST_F(ColumnTest, FlatWallsAndTheSkyForgetTheFloorRows) {
    FloorRowCache[12].block = 0;
    // The address only serves as a non-null mark that the test compares and does not follow. Row
    // 12 lies within the wall's rows 10..14, so drawing over it must clear the entry.
    FloorRowCache[12].room = reinterpret_cast<const Room*>(&d);
    Poly poly(9);
    Columns::PolyWallShaded(poly, d, 0, Rows(10), Rows(15));
    EXPECT_EQ(At(100, 12), 9 + 3);
    EXPECT_EQ(FloorRowCache[12].room, nullptr);

    auto sky = std::make_unique<SkyImage>(64, 32);
    for (int32_t x = 0; x < 64; ++x)
        for (int32_t y = 0; y < 32; ++y) sky->At(x, y) = uint8_t(x * 4 + y);
    FloorRowCache[100].room = reinterpret_cast<const Room*>(&d);
    Columns::Sky(*sky, d, 0, Rows(90), Rows(110));
    EXPECT_EQ(FloorRowCache[100].room, nullptr);
    // View 0, pitch 0: column ((0 - (-60)) >> 1) & 63 = 30, row (r >> 1) & 31.
    EXPECT_EQ(At(100, 100), sky->At(30, 50 & 31));
    // Both rows halve to 50, and 50 & 31 is 18, so each shows 30 * 4 + 18 = 138.
    EXPECT_EQ(At(100, 101), sky->At(30, 50 & 31));
}

}  // namespace
