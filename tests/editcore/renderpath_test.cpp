// The benchmark's frames: every detail level and view size along the
// benchmark scene's camera path, each frame's bytes folded into one checksum
// per detail level and view size. The checksums were taken from the renderer
// before its inner loops were reorganised for speed; any pixel drawn
// differently anywhere on the path changes one of them.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/game/display.h"
#include "engine/game/gamestate.h"
#include "engine/render/framerenderer.h"
#include "foundation/frame.h"
#include "renderscene.h"

namespace {

uint64_t Fold(uint64_t h) {
    for (size_t i = 0; i < FrameSize; ++i) h = (h ^ FrameBuffer[i]) * 1099511628211ull;
    return h;
}

TEST(RenderPath, FramesAlongTheBenchmarkPath) {
    ResetGameState();
    const ViewRect savedView = ViewWindow;
    renderscene::Scene scene;
    renderscene::Build(scene);
    // [detail][view size]
    const uint64_t expected[4][ViewSizes] = {
        {0xfa1f1494fc65adcbull, 0xcb5f75ad68d4d54full, 0x4052650addf67eacull,
         0xd18b6f9813fd8778ull, 0x43a3307f03738d8dull},
        {0xf6a9ff87e04dbdb4ull, 0x4c5df57a01fb757dull, 0x64762c50319d51e9ull,
         0x18c6b46116171aeull, 0x9e74d2026af824e7ull},
        {0xd4fd32e2075f4cc2ull, 0xe29e055689aefb9full, 0x7f5e5ae4170f980cull,
         0xd07837597de504b7ull, 0x6f82991725ecc62eull},
        {0x828d8a64f7dc3ff9ull, 0x55c2dd9e0a17b688ull, 0x3ad1230af68b2838ull,
         0xa2016d948089469dull, 0x83ee2118b13a067bull},
    };
    for (int32_t detail = 0; detail < 4; ++detail) {
        for (int32_t view = 0; view < ViewSizes; ++view) {
            Detail = detail;
            SetViewSize(view);
            uint64_t h = 1469598103934665603ull;
            for (int64_t frame = 0; frame < 4096; frame += 11) {
                renderscene::Pose(scene, frame);
                std::memset(FrameBuffer, 255, sizeof FrameBuffer);
                TheFrameRenderer.Draw();
                h = Fold(h);
            }
            EXPECT_EQ(h, expected[detail][view]) << "detail " << detail << " view " << view << ": 0x" << std::hex
                                                 << h << "ull";
        }
    }
    ViewWindow = savedView;
    ResetGameState();
}

}  // namespace
