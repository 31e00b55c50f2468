// Floors and ceilings in 16-pixel blocks and the floor-row cache.
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/columns.h"
#include "fixture.h"

namespace {

// Hands out every surface number of the floor-row cache to surfaces no
// column draws.
void UseUpSurfaceNumbers() {
    const Room* stranger = reinterpret_cast<const Room*>(0x9000);
    for (int32_t k = 0; FloorKeys.Number(stranger, 0, k, HorizonOffset()) != FloorKeyTable::Unnumbered; ++k) {
    }
}

class FloorTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        SetCamera(TheCamera, 37 << 16 | 0x4000, -12 << 16, 50 << 16, 100, 0);
        floor = TestImage(16, 32);
        d.room = RoomA();
        d.floorHeight = 0;
        d.ceilingHeight = 100;
        d.floorLight = 2;
        d.ceilingLight = 5;
    }
    static Room* RoomA() { return reinterpret_cast<Room*>(0x1000); }
    static Room* RoomB() { return reinterpret_cast<Room*>(0x2000); }
    void SetRoom(Room* r) { d.room = r; }

    std::unique_ptr<Image> floor;
};

TEST_F(FloorTest, ABlockPaintedAtItsStartIsSkippedByItsLaterColumns) {
    // The same with and without a surface number for the floor.
    for (bool numbered : {true, false}) {
        SCOPED_TRACE(numbered ? "numbered" : "unnumbered");
        std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
        ClearFloorRows(0, FrameHeight - 1);
        if (!numbered) UseUpSurfaceNumbers();
        AtColumn(160);  // block 0, first column
        Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
        for (int32_t x = 160; x < 176; ++x) ASSERT_NE(At(x, 10), Sentinel) << x;
        EXPECT_EQ(At(176, 10), Sentinel);

        Put(165, 10) = Sentinel;
        AtColumn(165);
        Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
        EXPECT_EQ(At(165, 10), Sentinel);  // the row counted as painted

        // Rows left out of an emptying keep what they hold.
        Put(166, 10) = Sentinel;
        Put(166, 11) = Sentinel;
        ClearFloorRows(11, FrameHeight - 1);
        AtColumn(166);
        Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
        EXPECT_EQ(At(166, 10), Sentinel);
        EXPECT_NE(At(166, 11), Sentinel);
    }
}

TEST_F(FloorTest, ARowPaintedInAnEarlierBlockIsPaintedAgain) {
    AtColumn(144);  // block -16
    Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
    // Column 160 belongs to something else (a textured wall leaves the
    // cache alone), then the floor shows again at column 163.
    AtColumn(163);
    Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
    for (int32_t x = 163; x < 176; ++x) EXPECT_NE(At(x, 10), Sentinel) << x;
    EXPECT_EQ(At(162, 10), Sentinel);
}

TEST_F(FloorTest, AnotherRoomOrHeightInTheSameBlockPaintsAgain) {
    AtColumn(160);
    Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
    Put(170, 10) = Sentinel;
    SetRoom(RoomB());
    AtColumn(170);
    Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
    EXPECT_NE(At(170, 10), Sentinel);

    Put(171, 10) = Sentinel;
    AtColumn(171);
    d.floorHeight = 10;
    Columns::ImageFloorTextured(*floor, d, 10, 0, Rows(20));
    EXPECT_NE(At(171, 10), Sentinel);
}

// Once a column finds all its rows painted by its surface, later columns of
// the block pass over them at once; a row that another surface, a flat wall
// or the sky took in between is painted again, and the rows around it are
// still passed over.
TEST_F(FloorTest, ARowTakenInsideAPaintedRunIsPaintedAgain) {
    Poly wall(77);
    auto sky = TestImage(16, 16, 100);
    enum class Taker { OtherRoom, FlatWall, Sky };
    struct Case {
        const char* name;
        Taker taker;
        int32_t row;  // taken at column 162
    };
    for (const Case& c : {Case{"another room", Taker::OtherRoom, 10}, Case{"a flat wall", Taker::FlatWall, 15},
                          Case{"the sky", Taker::Sky, 3}}) {
        SCOPED_TRACE(c.name);
        std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
        ClearFloorRows(0, FrameHeight - 1);
        SetRoom(RoomA());
        for (int32_t x : {160, 161}) {  // painted, then found painted
            AtColumn(x);
            Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
        }
        AtColumn(162);
        switch (c.taker) {
            case Taker::OtherRoom:
                SetRoom(RoomB());
                Columns::ImageFloorTextured(*floor, d, 0, Rows(c.row), Rows(c.row + 1));
                SetRoom(RoomA());
                break;
            case Taker::FlatWall: Columns::PolyWallShaded(wall, d, 0, Rows(c.row), Rows(c.row + 1)); break;
            case Taker::Sky: Columns::Sky(*sky, d, 0, Rows(c.row), Rows(c.row + 1)); break;
        }
        for (int32_t x : {163, 164}) {
            Put(x, c.row) = Sentinel;
            Put(x, c.row + 1) = Sentinel;
            AtColumn(x);
            Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
        }
        EXPECT_NE(At(163, c.row), Sentinel);      // painted again
        EXPECT_EQ(At(163, c.row + 1), Sentinel);  // its neighbour still passed over
        EXPECT_EQ(At(164, c.row), Sentinel);      // and then passed over itself
        // Rows beyond the ones painted are painted.
        Put(165, 21) = Sentinel;
        AtColumn(165);
        Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(24));
        EXPECT_NE(At(165, 21), Sentinel);
    }
}

// The cache numbers the surfaces of one horizon; rows painted under another
// are looked up in their entries, and pass or paint just the same.
TEST_F(FloorTest, AnotherHorizonInTheSameBlockPaintsAgainAndThenPasses) {
    AtColumn(160);
    Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
    SetCamera(TheCamera, 37 << 16 | 0x4000, -12 << 16, 50 << 16, 100, 20);
    for (int32_t x : {165, 166}) {
        Put(x, 10) = Sentinel;
        AtColumn(x);
        Columns::ImageFloorTextured(*floor, d, 0, 0, Rows(20));
    }
    EXPECT_NE(At(165, 10), Sentinel);  // painted again under the new horizon
    EXPECT_EQ(At(166, 10), Sentinel);  // and passed over after that
}

TEST_F(FloorTest, HorizonRowIsFarthestAndShadedDarkest) {
    Poly poly(20);
    AtColumn(0);
    d.floorLight = 0;
    Columns::PolyFloorFlat(poly, d, 0, Rows(119), Rows(121));
    EXPECT_EQ(FloorRowCache[120].depth, 0x7FFFFFFF);
    EXPECT_EQ(At(0, 120), 20 + TestShadeRows - 1);
    // A near row below the eye: depth 50 * 256 / 120 units, level 0.
    Columns::PolyFloorFlat(poly, d, 0, 0, Rows(1));
    EXPECT_EQ(FloorRowCache[0].depth, int32_t((int64_t(-50) << 40) / (int64_t(-120) << 16)));
    EXPECT_EQ(At(0, 0), 20);
}

// A scene of two floors and a ceiling whose boundaries change from column to
// column, with flat walls between them, drawn once through the cache and once
// with the cache emptied before every call: the frames must be identical.
// With `numbersUsedUp` the cache's surface numbers are all handed out first,
// so that the scene's surfaces go without.
void DrawScene(const Image& floor, const Image& other, DrawObj& d, bool cached, bool numbersUsedUp = false) {
    Poly wall(77);
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    ClearFloorRows(0, FrameHeight - 1);
    if (numbersUsedUp) UseUpSurfaceNumbers();
    d.clipBottom = ViewWindow.bottom;
    d.clipTop = ViewWindow.top;
    for (int32_t x = ViewWindow.left; x <= ViewWindow.right; ++x) {
        d.column = x;
        CurrentColumnOffset = x - 160;
        const int32_t split = 20 + int32_t(next() % 60);
        const int32_t wallTop = split + int32_t(next() % 8);
        const int32_t ceilBottom = 130 + int32_t(next() % 40);
        auto fresh = [&] {
            if (!cached) ClearFloorRows(0, FrameHeight - 1);
        };
        d.room = reinterpret_cast<Room*>((next() & 1) ? 0x1000 : 0x3000);
        fresh();
        Columns::ImageFloorTextured(floor, d, 0, Rows(-2), Rows(split));
        fresh();
        Columns::PolyWallShaded(wall, d, 0, Rows(split), Rows(wallTop));
        d.room = reinterpret_cast<Room*>(0x2000);
        fresh();
        Columns::ImageFloorFlat(other, d, 7, Rows(wallTop), Rows(100));
        fresh();
        Columns::ImageFloorTextured(floor, d, 100, Rows(ceilBottom), Rows(242));
    }
}

TEST_F(FloorTest, CachedAndUncachedFloorsAreIdentical) {
    auto other = TestImage(8, 8, 90);
    for (int32_t view : {0, 3}) {
        ViewWindow = ViewWindows[view];
        for (int32_t angle : {0, 100, 300, 777}) {
            SetCamera(TheCamera, (37 << 16) | 0x4000, -12 << 16, 50 << 16, angle, 30);
            std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
            DrawScene(*floor, *other, d, true);
            std::vector<uint8_t> cached(FrameBuffer, FrameBuffer + FrameSize);
            std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
            DrawScene(*floor, *other, d, false);
            std::vector<uint8_t> fresh(FrameBuffer, FrameBuffer + FrameSize);
            ASSERT_EQ(cached, fresh) << "view " << view << " angle " << angle;
            std::memset(FrameBuffer, Sentinel, sizeof FrameBuffer);
            DrawScene(*floor, *other, d, true, true);
            ASSERT_TRUE(std::equal(fresh.begin(), fresh.end(), FrameBuffer))
                << "without surface numbers, view " << view << " angle " << angle;
            // Nothing outside the view window was touched.
            for (int32_t r = 0; r < FrameHeight; ++r)
                for (int32_t x = 0; x < FrameWidth; ++x)
                    if (x < ViewWindow.left || x > ViewWindow.right || r < ViewWindow.bottom || r > ViewWindow.top) {
                        ASSERT_EQ(cached[size_t(r) * FrameWidth + size_t(x)], Sentinel);
                    }
        }
    }
}

// The textured floor is fixed to the map: compared with a floating-point
// reconstruction of the map point, the texel differs by at most one unit. The
// block's start values are taken two columns to the left of its first pixel
// (the column before it, less one step), so the reference point is that of
// column x - 2.
TEST_F(FloorTest, TexturedFloorIsFixedToTheMap) {
    auto tex = std::make_unique<Image>(64, 64);
    for (int32_t x = 0; x < 64; ++x)
        for (int32_t y = 0; y < 64; ++y) tex->At(x, y) = uint8_t(x * 4 + (y & 3));  // x recoverable
    DepthShift = 30;  // no shading
    for (int32_t x = 0; x < FrameWidth; x += 16) {
        AtColumn(x);
        Columns::ImageFloorTextured(*tex, d, 0, 0, Rows(100));
    }
    int bad = 0;
    for (int32_t r = 0; r < 100; r += 7)
        for (int32_t x = 0; x < FrameWidth; x += 5) {
            const double z = 50.0 * 256.0 / (120.0 - r);
            const double xs = (x - 2 - 160) * z / 256.0;
            const double a = 100 * 2 * 3.14159265358979 / 1024;
            const double worldX = TheCamera.eyeXFixed / 65536.0 + std::sin(a) * xs + std::cos(a) * z;
            const int32_t expectU = int32_t(std::floor(-worldX)) & 63;
            const int32_t got = At(x, r) / 4;
            const int32_t diff = std::abs(((got - expectU + 96) & 63) - 32);
            if (diff > 1) ++bad;
        }
    EXPECT_EQ(bad, 0);
}

}  // namespace
