#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "foundation/console.h"
#include "foundation/font.h"
#include "foundation/frame.h"
#include "foundation/palette.h"
#include "platform/null/nullframesink.h"
#include "screenfixture.h"

namespace {

size_t CountColour(uint8_t c) { return size_t(std::count(FrameBuffer, FrameBuffer + FrameSize, c)); }

class FrameTest : public ScreenTest {
protected:
    void TearDown() override {
        ViewWindow = ViewWindows[2];
        ScreenTest::TearDown();
    }

    // The code of the glyph drawn in the cell starting at (x, y) in 72 on 47:
    // the test font's bottom row is the code itself.
    static int CellCode(int x, int y) {
        int code = 0;
        for (int i = 0; i < 8; ++i) {
            uint8_t p = Px(x + i, y);
            if (p != 72 && p != 47) return -1;
            code = code << 1 | (p == 72);
        }
        return code;
    }
};

TEST_F(FrameTest, ViewWindowsByteLayoutAndColumnOffsets) {
    EXPECT_EQ(FrameSize, 76800u);
    ViewRect v = ViewWindow;
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.bottom, 60);  // size 2 before the first SetViewSize
    const ViewRect want[5] = {{0, 319, 0, 239}, {0, 319, 40, 229}, {0, 319, 60, 229}, {16, 303, 60, 223}, {32, 287, 60, 207}};
    for (int s = 0; s < 5; ++s) {
        SetViewSize(s);
        EXPECT_EQ(ViewWindow.left, want[s].left) << s;
        EXPECT_EQ(ViewWindow.right, want[s].right) << s;
        EXPECT_EQ(ViewWindow.bottom, want[s].bottom) << s;
        EXPECT_EQ(ViewWindow.top, want[s].top) << s;
    }
    SetViewSize(3);
    for (int bad : {9, 5, -1}) {
        SetViewSize(bad);
        EXPECT_EQ(ViewWindow.left, 16);
        EXPECT_EQ(ViewWindow.right, 303);
        EXPECT_EQ(ViewWindow.bottom, 60);
        EXPECT_EQ(ViewWindow.top, 223);
    }
    EXPECT_EQ(ColumnOffsets[0], -40960);
    EXPECT_EQ(ColumnOffsets[160], 0);
    EXPECT_EQ(ColumnOffsets[319], 159 * 256);
}

TEST_F(FrameTest, PutPixelShadedStaysInsideTheFrame) {
    for (auto [x, y] : {std::pair{-1, 0}, {320, 0}, {0, 240}, {0, -1}, {-100000, 5}, {5, 100000}})
        PutPixelShaded(x, y, 9, 0);
    EXPECT_EQ(CountColour(0), FrameSize);
    PutPixelShaded(319, 239, 9, 0);
    EXPECT_EQ(FrameBuffer[FrameSize - 1], 9);
    PutPixelShaded(0, 0, 8, 0);
    EXPECT_EQ(FrameBuffer[0], 8);
    PutPixelShaded(10, 1, 7, 0);
    EXPECT_EQ(FrameBuffer[330], 7);  // rows count upward: row 1 is the second line from the bottom
}

TEST_F(FrameTest, PutPixelShadedLooksLevelsUpInTheActiveShadeMap) {
    PutPixelShaded(0, 0, 50, 4);  // no palette: the colour as given
    EXPECT_EQ(Px(0, 0), 50);

    rec::Bytes file = rec::PaletteV10(3);  // row k maps c to c + 3k + 1
    ibstream is(file);
    Palette p;
    is >> p;
    struct Case {
        int32_t level;
        int want;
    } cases[] = {{0, 50}, {1, 54}, {2, 57}, {3, 57}, {500, 57}, {-1, 51}};
    for (const Case& c : cases) {
        PutPixelShaded(1, 1, 50, c.level);
        EXPECT_EQ(Px(1, 1), c.want) << c.level;
    }
}

TEST_F(FrameTest, DrawNumberEndsWithTheLastDigitAtX) {
    DrawNumber(100, 231, 7);
    EXPECT_EQ(CellCode(92, 231), ' ');
    EXPECT_EQ(CellCode(100, 231), '7');
    EXPECT_EQ(Px(91, 231), 0);
    EXPECT_EQ(Px(108, 231), 0);
    EXPECT_EQ(Px(100, 238), 72);  // top row of '7' is ~'7' = 0xC8: leftmost bit set
    ClearFrame();

    DrawNumber(100, 231, -12);
    EXPECT_EQ(CellCode(76, 231), ' ');
    EXPECT_EQ(CellCode(84, 231), '-');
    EXPECT_EQ(CellCode(92, 231), '1');
    EXPECT_EQ(CellCode(100, 231), '2');
    EXPECT_EQ(Px(75, 231), 0);
    ClearFrame();

    DrawNumber(319, 231, INT32_MIN);  // eleven characters and a blank; the ones off the frame are dropped
    EXPECT_EQ(CellCode(319 - 8 * 11, 231), ' ');
    EXPECT_EQ(CellCode(319 - 8 * 10, 231), '-');
}

TEST_F(FrameTest, CrosshairWithoutLockHasNoBracket) {
    DrawCrosshair(120, false);
    EXPECT_EQ(CountColour(132), 24u);
    EXPECT_EQ(CountColour(0), FrameSize - 24);
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(Px(160 + d, 120), 0);
        EXPECT_EQ(Px(160 - d, 120), 0);
        EXPECT_EQ(Px(160, 120 + d), 0);
        EXPECT_EQ(Px(160, 120 - d), 0);
    }
    for (int d = 4; d <= 9; ++d) {
        EXPECT_EQ(Px(160 + d, 120), 132);
        EXPECT_EQ(Px(160, 120 - d), 132);
    }
    EXPECT_EQ(Px(170, 120), 0);
}

TEST_F(FrameTest, CrosshairWithLockHasABracket) {
    const int r = 88;
    DrawCrosshair(r, true);
    // 24 arm pixels, 2 x 25 bracket columns, 4 x 6 bracket row pixels of which 4 are the columns' ends.
    EXPECT_EQ(CountColour(68), 24u + 50 + 20);
    EXPECT_EQ(CountColour(0), FrameSize - 94);
    for (int y = r - 12; y <= r + 12; ++y) {
        EXPECT_EQ(Px(148, y), 68);
        EXPECT_EQ(Px(172, y), 68);
    }
    for (int x : {148, 153, 167, 172}) {
        EXPECT_EQ(Px(x, r - 12), 68);
        EXPECT_EQ(Px(x, r + 12), 68);
    }
    EXPECT_EQ(Px(154, r + 12), 0);
    EXPECT_EQ(Px(166, r - 12), 0);
}

TEST_F(FrameTest, CrosshairNearTheFrameEdgeIsClipped) {
    DrawCrosshair(2, true);
    DrawCrosshair(237, true);
    DrawCrosshair(-1000, false);
    EXPECT_EQ(Px(148, 0), 68);
    EXPECT_EQ(Px(148, 239), 68);
}

TEST_F(FrameTest, PresentFrameWithoutSinkOnlyRepaintsAChangedConsole) {
    PresentFrame();
    EXPECT_EQ(CountColour(0), FrameSize);  // nothing written yet

    SetTextColor(9);
    TextGotoXY(2, 3);
    TextPutChar(0xFF);  // the test glyph 255 has its bottom row all set
    ClearFrame();
    PresentFrame();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Px(16 + i, 24), 9);
    ClearFrame();
    PresentFrame();  // the changed flag stays set: painted again
    EXPECT_EQ(Px(16, 24), 9);
}

TEST_F(FrameTest, PresentFrameHandsFrameAndColoursToTheSink) {
    NullFrameSink sink;
    SetFrameSink(&sink);
    EXPECT_EQ(CurrentFrameSink(), &sink);
    FrameBuffer[5] = 33;
    PresentFrame();
    EXPECT_EQ(sink.Presented(), 1);
    EXPECT_EQ(sink.Pixel(5, 0), 33);
    EXPECT_EQ(sink.Colours()[3], 0);  // no palette active: black

    rec::Bytes file = rec::PaletteV10(2);
    ibstream is(file);
    Palette p;
    is >> p;
    TextGotoXY(0, 29);
    TextPutChar(0xFF);
    PresentFrame();
    EXPECT_EQ(sink.Presented(), 2);
    EXPECT_EQ(0, std::memcmp(sink.Pixels().data(), FrameBuffer, FrameSize));
    EXPECT_EQ(sink.Pixel(0, 232), 4);  // the console was painted before presenting
    EXPECT_EQ(0, std::memcmp(sink.Colours().data(), p.Colours(), 768));
}

}  // namespace
