// The window side of presenting a frame and of posting: the frame sink's
// indexed image and scaling, and posts from another thread delivered on the
// window's thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <thread>
#include <vector>

#include "platform/displaypalette.h"
#include "platform/qt/qtframesink.h"
#include "platform/qt/qtpost.h"
#include "support/qtapp.h"

namespace {

// The image is 320 by 240 and the input holds its bottom row first, so byte 0 must land at row 239
// and byte 239 * 320 + 319 at row 0. Marking two opposite corners catches a missing flip in either
// direction.
TEST(QtFrameSink, ShowsTheBottomUpFrameTopDownWithTheDisplayPalette) {
    QtFrameSink sink;
    int told = 0;
    sink.SetListener([&] { ++told; });
    std::vector<uint8_t> pixels(FrameSink::PixelBytes, 10), rgb(FrameSink::PaletteBytes, 0);
    pixels[0] = 11;                                        // bottom-left
    pixels[size_t(239) * 320 + 319] = 12;                  // top-right
    for (int i = 0; i < 256; ++i) rgb[size_t(i) * 3] = uint8_t(i);  // red = index
    sink.Present(pixels.data(), rgb.data());
    EXPECT_EQ(told, 1);
    const QImage& f = sink.Frame();
    ASSERT_EQ(f.format(), QImage::Format_Indexed8);
    EXPECT_EQ(f.pixelIndex(0, 239), 11);
    EXPECT_EQ(f.pixelIndex(319, 0), 12);
    // Game colours come from the palette, the twenty fixed ones do not.
    EXPECT_EQ(f.color(10), qRgb(10, 0, 0));
    // Indices 10 and 245 are the two ends of the range taken from the palette. Index 7 would be
    // qRgb(7, 0, 0) if the fixed colours did not win.
    EXPECT_EQ(f.color(245), qRgb(245, 0, 0));
    EXPECT_EQ(f.color(0), qRgb(0, 0, 0));
    EXPECT_EQ(f.color(7), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(f.color(255), qRgb(255, 255, 255));

    struct Case {
        QSize size;
        QPoint at;
        QRgb colour;
    };
    // At 640x480 a source pixel covers 2x2, so (1, 478) still shows the corner and (2, 477) its
    // neighbour. At 960x720, 957 / 3 = 319 and 2 / 3 = 0. At half size the corner's 11 is not the
    // pixel kept.
    const Case cases[] = {
        {{640, 480}, {0, 479}, qRgb(11, 0, 0)}, {{640, 480}, {1, 478}, qRgb(11, 0, 0)},
        {{640, 480}, {2, 477}, qRgb(10, 0, 0)}, {{640, 480}, {639, 0}, qRgb(12, 0, 0)},
        {{960, 720}, {957, 2}, qRgb(12, 0, 0)}, {{160, 120}, {0, 119}, qRgb(10, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " at " << c.at.x() << "," << c.at.y());
        const QImage& s = sink.Scaled(c.size);
        ASSERT_EQ(s.size(), c.size);
        // The mask drops alpha, so only the colour is compared.
        EXPECT_EQ(s.pixel(c.at) & 0xFFFFFF, c.colour & 0xFFFFFF);
    }
    EXPECT_TRUE(sink.Scaled(QSize(0, 10)).isNull());
}

TEST(QtPostTarget, PostsFromAnyThreadArriveInOrderOnTheWindowsThread) {
    TestApplication();
    QObject window;
    std::vector<PostedMessage> got;
    std::vector<std::thread::id> threads;
    // The handler fills both vectors by reference, so they are declared first and outlive the
    // target.
    QtPostTarget target(&window, [&](const PostedMessage& m) {
        got.push_back(m);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread timer([&] {
        for (uintptr_t i = 0; i < 50; ++i) PostWindowMessage(&target, 0x402, i);
    });
    // Joining first puts 0x403 behind all fifty timer posts and fixes the count at 51.
    timer.join();
    PostWindowMessage(&target, 0x403);
    EXPECT_TRUE(got.empty());  // nothing runs inside Post
    QCoreApplication::processEvents();
    // Stops here on a short count, since the checks below index got.
    ASSERT_EQ(got.size(), 51u);
    for (uintptr_t i = 0; i < 50; ++i) EXPECT_EQ(got[i], (PostedMessage{0x402, i, 0}));
    EXPECT_EQ(got.back().message, 0x403u);
    for (const std::thread::id& t : threads) EXPECT_EQ(t, std::this_thread::get_id());
}

}  // namespace
