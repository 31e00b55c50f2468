// Golden frames: checksums of frames rendered from fixed camera positions in
// a small compiled map (a 3 x 3 grid of rooms with floor and ceiling steps,
// textured walls, floors and ceilings, a see-through wall and a decoration;
// support/goldenframes.h).
// Each checksum was taken once from a frame reviewed by eye; a change in any
// of them means the renderer draws differently.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/classes.h"
#include "engine/game/gamestate.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/pictures/image.h"
#include "engine/pictures/sprite.h"
#include "engine/render/camera.h"
#include "engine/render/framerenderer.h"
#include "engine/render/rendervars.h"
#include "foundation/frame.h"
#include "foundation/palette.h"
#include "support/goldenframes.h"

namespace {

std::unique_ptr<Image> Pattern(int32_t w, int32_t h, uint8_t base) {
    auto img = std::make_unique<Image>(w, h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) img->At(x, y) = uint8_t(base + ((x / 4 + y / 4) & 7) * 4 + (x & 3));
    img->repColour = base;
    return img;
}

uint64_t Checksum() {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < FrameSize; ++i) h = (h ^ FrameBuffer[i]) * 1099511628211ull;
    return h;
}

class GoldenFrames : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        ResetGameState();
        InstallRenderer();
        std::vector<uint8_t> shades(32 * 256);
        for (uint32_t k = 0; k < 32; ++k)
            for (uint32_t c = 0; c < 256; ++c) shades[k * 256 + c] = uint8_t(c >= k ? c - k : 0);
        palette.SetShadeMap(shades.data(), 32);
        palette.Activate();
        savedView = ViewWindow;
        Detail = 0;
        DepthShift = 23;
        wall = Pattern(32, 64, 40);
        floor = Pattern(64, 64, 100);
        ceiling = Pattern(32, 32, 140);
        grate = std::make_unique<WallSprite>(16, 32);
        for (int32_t x = 0; x < 16; ++x)
            for (int32_t y = 0; y < 32; ++y) grate->At(x, y) = (x % 4 == 0 || y % 8 == 0) ? 180 : 0;
        sprite = std::make_unique<Sprite>(16, 32);
        for (int32_t x = 0; x < 16; ++x)
            for (int32_t y = 0; y < 32; ++y) sprite->At(x, y) = (x + y) % 3 ? uint8_t(200 + y / 4) : 0;

        map = std::make_unique<GameMap>();
        map->MakeCurrent(0);
        const goldenframes::Grid grid = goldenframes::BuildGrid(wall.get(), grate.get(), floor.get(), ceiling.get());
        constexpr int32_t cell = goldenframes::CellSize;
        thing.sprite = sprite.get();
        thing.x = (3 * cell / 2) << 16;
        thing.z = (cell / 2) << 16;
        thing.y = (16 + 16) << 16;
        thing.room = grid.rooms[0][1];
        grid.rooms[0][1]->LinkThing(&thing);
    }
    void TearDown() override {
        thing.room->UnlinkThing(&thing);
        map.reset();
        ViewWindow = savedView;
        ResetGameState();
    }

    uint64_t Frame(int32_t view, int32_t detail, int32_t x, int32_t z, int32_t angle, int32_t pitch) {
        SetViewSize(view);
        Detail = detail;
        SetCamera(TheCamera, x << 16, z << 16, 60 << 16, angle, pitch);
        std::memset(FrameBuffer, 255, sizeof FrameBuffer);
        TheFrameRenderer.Draw();  // the room's things show from the second frame on
        TheFrameRenderer.Draw();
        size_t undrawn = 0;
        for (int32_t r = ViewWindow.bottom; r <= ViewWindow.top; ++r)
            for (int32_t c = ViewWindow.left; c <= ViewWindow.right; ++c)
                undrawn += FrameBuffer[size_t(r) * FrameWidth + size_t(c)] == 255;
        EXPECT_EQ(undrawn, 0u);
        return Checksum();
    }

    Palette palette;
    ViewRect savedView{};
    std::unique_ptr<GameMap> map;
    std::unique_ptr<Image> wall, floor, ceiling;
    std::unique_ptr<WallSprite> grate;
    std::unique_ptr<Sprite> sprite;
    Decoration thing;
};

TEST_F(GoldenFrames, FixedCameraPositions) {
    struct Pose {
        int32_t view, detail, x, z, angle, pitch;
        uint64_t sum;
    };
    const Pose poses[] = {
        {0, 0, 100, 128, 0, 0, 0xfe5b8bf477cbcf9dull},      // through the grate at the decoration
        {0, 1, 100, 128, 40, 20, 0xc542303cb47be5aeull},    // looking up a little
        {2, 2, 400, 400, 600, -30, 0xdf92d5b87de97aaeull},  // across the steps, looking down
        {4, 3, 700, 100, 300, 0, 0x36b7e3b60396f2bfull},
        {0, 0, 384, 700, 768, 0, 0x61ca09319c1a38edull},    // from the far row back to the first
    };
    for (const Pose& p : poses) {
        const uint64_t sum = Frame(p.view, p.detail, p.x, p.z, p.angle, p.pitch);
        EXPECT_EQ(sum, p.sum) << "pose " << p.x << "," << p.z << " angle " << p.angle << ": 0x" << std::hex << sum;
    }
}

}  // namespace
