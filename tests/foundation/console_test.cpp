#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/console.h"
#include "foundation/font.h"
#include "foundation/frame.h"
#include "platform/null/nullframesink.h"
#include "screenfixture.h"

namespace {

uint8_t Ch(int c, int r) { return TextConsole().chars[r * 40 + c]; }
uint8_t Fg(int c, int r) { return TextConsole().fore[r * 40 + c]; }
uint8_t Bg(int c, int r) { return TextConsole().back[r * 40 + c]; }

class ConsoleTest : public ScreenTest {
protected:
    static void Put(const std::string& s) {
        for (char ch : s) TextPutChar(static_cast<uint8_t>(ch));
    }
    static void ExpectCursor(int c, int r) {
        EXPECT_EQ(TextCursorX(), c);
        EXPECT_EQ(TextCursorY(), r);
    }
};

TEST_F(ConsoleTest, StartsAtTheBottomLeftInColour4OnTransparent) {
    ExpectCursor(0, 0);
    EXPECT_EQ(TextColor(), 4);
    EXPECT_EQ(TextBackground(), 0);
    EXPECT_FALSE(TextChanged());
    EXPECT_EQ(SetTextColor(7), 4);
    EXPECT_EQ(SetTextColor(8), 7);
    EXPECT_EQ(SetTextBackground(3), 0);
    EXPECT_EQ(SetTextBackground(0), 3);
}

TEST_F(ConsoleTest, WritingPastColumn39ContinuesOnTheRowBelow) {
    TextGotoXY(0, 29);
    Put(std::string(40, 'A') + "B");
    for (int c = 0; c < 40; ++c) EXPECT_EQ(Ch(c, 29), 'A');
    EXPECT_EQ(Ch(0, 28), 'B');
    ExpectCursor(1, 28);
    EXPECT_TRUE(TextChanged());
    // The glyph went into the frame at cell (0, 28): frame rows 224..231.
    EXPECT_EQ(Px(1, 224), 4);  // bottom row of 'B' (0x42) has bit 6 set: second pixel
    EXPECT_EQ(Px(0, 224), 0);  // background 0 is not drawn
}

TEST_F(ConsoleTest, ControlCharacters) {
    struct Case {
        int c, r;
        uint8_t code;
        int wantC, wantR;
    } cases[] = {
        {0, 5, 8, 39, 6},     // backspace from column 0: end of the row above
        {0, 29, 8, 39, 29},   // ... but never above the top row
        {12, 7, 8, 11, 7},
        {35, 4, 9, 0, 3},     // tab past the last column: start of the row below
        {35, 0, 9, 0, 0},     // ... never below the bottom row
        {3, 9, 9, 11, 9},
        {17, 6, 10, 0, 5},    // new line
        {17, 0, 10, 0, 0},    // new line on the bottom row stays there
        {12, 7, 127, 12, 7},  // erase in place
    };
    for (const Case& k : cases) {
        InitText();
        TextGotoXY(k.c, k.r);
        TextPutChar(k.code);
        EXPECT_EQ(TextCursorX(), k.wantC) << int(k.code) << " at " << k.c << "," << k.r;
        EXPECT_EQ(TextCursorY(), k.wantR) << int(k.code) << " at " << k.c << "," << k.r;
        EXPECT_TRUE(TextChanged());
    }
}

TEST_F(ConsoleTest, BackspaceAndEraseStoreAnEmptyCellInTheCurrentColours) {
    TextGotoXY(38, 6);
    Put("XY");
    ExpectCursor(0, 5);
    SetTextColor(11);
    SetTextBackground(12);
    TextPutChar(8);
    ExpectCursor(39, 6);
    EXPECT_EQ(Ch(39, 6), 0);
    EXPECT_EQ(Fg(39, 6), 11);
    EXPECT_EQ(Bg(39, 6), 12);
    EXPECT_EQ(Px(312, 48), 12);  // glyph 0 painted in the background
    EXPECT_EQ(Ch(38, 6), 'X');
    TextGotoXY(38, 6);
    TextPutChar(127);
    EXPECT_EQ(Ch(38, 6), 0);
    ExpectCursor(38, 6);
}

TEST_F(ConsoleTest, WrapOnTheBottomRowStaysOnIt) {
    TextGotoXY(0, 0);
    Put(std::string(40, 'A') + "BC");
    EXPECT_EQ(Ch(0, 0), 'B');
    EXPECT_EQ(Ch(1, 0), 'C');
    EXPECT_EQ(Ch(2, 0), 'A');
    ExpectCursor(2, 0);
}

TEST_F(ConsoleTest, EveryCodeWrittenAnywhereStaysInThePlanes) {
    // Cursor walks through every code from every corner; the cursor must stay
    // in 0..39 x 0..29 after each character.
    for (auto [c, r] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}}) {
        InitText();
        TextGotoXY(c, r);
        for (int n = 0; n < 3; ++n)
            for (int code = 1; code < 256; ++code) {
                TextPutChar(uint8_t(code));
                ASSERT_GE(TextCursorX(), 0);
                ASSERT_LT(TextCursorX(), 40);
                ASSERT_GE(TextCursorY(), 0);
                ASSERT_LT(TextCursorY(), 30);
            }
    }
}

TEST_F(ConsoleTest, ColourZeroIsStoredButNotPainted) {
    SetTextColor(0);
    SetTextBackground(0);
    TextGotoXY(5, 5);
    TextPutChar(0xFF);
    EXPECT_EQ(Ch(5, 5), 0xFF);
    EXPECT_EQ(std::count(FrameBuffer, FrameBuffer + FrameSize, 0), long(FrameSize));
}

TEST_F(ConsoleTest, HighCodesDrawTheirOwnGlyph) {
    TextGotoXY(0, 0);
    SetTextBackground(2);
    TextPutChar(200);  // 0b11001000
    const uint8_t want[8] = {4, 4, 2, 2, 4, 2, 2, 2};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Px(i, 0), want[i]) << i;
    EXPECT_EQ(Ch(0, 0), 200);
}

TEST_F(ConsoleTest, GlyphBitsAndRows) {
    uint8_t g[2048] = {};
    g[8 * 65] = 0x80;      // bottom row: leftmost pixel
    g[8 * 65 + 7] = 0x01;  // top row: rightmost pixel
    GameFont.SetGlyphs(g);
    DrawGlyph(10, 20, 65, 5, 6);
    EXPECT_EQ(Px(10, 20), 5);
    EXPECT_EQ(Px(11, 20), 6);
    EXPECT_EQ(Px(17, 27), 5);
    EXPECT_EQ(Px(10, 27), 6);
    EXPECT_EQ(Px(18, 20), 0);
    EXPECT_EQ(Px(10, 28), 0);
    DrawGlyph(316, 236, 65, 5, 6);  // partly outside: the rest is dropped
    DrawGlyph(-4, -4, 65, 5, 6);
    EXPECT_EQ(Px(316, 236), 5);
    EXPECT_EQ(Px(0, 0), 6);
}

TEST_F(ConsoleTest, RedrawTextSkipsEmptyCellsEvenWithColours) {
    SetTextBackground(3);
    TextGotoXY(1, 1);
    Put("Z");
    TextGotoXY(1, 1);
    TextPutChar(127);  // empty, but fore 4 and back 3 stored
    TextGotoXY(2, 1);
    Put("Z");
    ClearFrame();
    RedrawText();
    EXPECT_EQ(Px(8, 8), 0);
    EXPECT_EQ(Px(16, 8), 3);  // 'Z' = 0x5A: leftmost bit clear → background
    EXPECT_EQ(Px(17, 8), 4);
}

TEST_F(ConsoleTest, GotoOutsideThePlanesPanics) {
    struct Case {
        int x, y;
        const char* text;
    } cases[] = {
        {-1, 0, "Panic failed GAMESRC\\GRTOOLS 222: x < 0 || x >= txWidth"},
        {40, 0, "Panic failed GAMESRC\\GRTOOLS 222: x < 0 || x >= txWidth"},
        {0, -1, "Panic failed GAMESRC\\GRTOOLS 223: y < 0 || y >= txHeight"},
        {0, 30, "Panic failed GAMESRC\\GRTOOLS 223: y < 0 || y >= txHeight"},
    };
    for (const Case& c : cases) {
        try {
            TextGotoXY(c.x, c.y);
            ADD_FAILURE() << c.x << "," << c.y;
        } catch (const panic& e) {
            EXPECT_EQ(e.why(), c.text);
        }
    }
    TextGotoXY(39, 29);
    ExpectCursor(39, 29);
}

TEST_F(ConsoleTest, TextPrintfFormatsAndIsBounded) {
    TextGotoXY(0, 29);
    TextPrintf("%d-%s", 42, "ok");
    EXPECT_EQ(Ch(0, 29), '4');
    EXPECT_EQ(Ch(3, 29), 'o');
    ExpectCursor(5, 29);

    InitText();
    TextGotoXY(0, 29);
    std::string longText(1000, 'q');
    TextPrintf("%s", longText.c_str());
    // 255 characters: rows 29..24 full and 15 on row 23.
    ExpectCursor(15, 23);
    EXPECT_EQ(Ch(14, 23), 'q');
    EXPECT_EQ(Ch(15, 23), 0);
}

TEST_F(ConsoleTest, ClearTextEmptiesThePlanesAndPresents) {
    NullFrameSink sink;
    SetFrameSink(&sink);
    SetTextColor(9);
    TextGotoXY(4, 4);
    Put("hello");
    ClearText();
    EXPECT_FALSE(TextChanged());
    ExpectCursor(0, 0);
    EXPECT_EQ(TextColor(), 9);  // the colours stay
    const TextPlanes& p = TextConsole();
    EXPECT_TRUE(std::all_of(p.chars, p.chars + txCells, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(p.fore, p.fore + txCells, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(sink.Presented(), 1);
    EXPECT_EQ(sink.Pixel(33, 32), Px(33, 32));  // glyphs already in the frame stay
}

}  // namespace
