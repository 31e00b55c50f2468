// A frame of a demo map as the game shows it at the start.
#include <cstring>
#include <filesystem>

#include "engine/game/gamestate.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "engine/pictures/txload.h"
#include "engine/render/framerenderer.h"
#include "engine/render/rendervars.h"
#include "foundation/frame.h"
#include "foundation/palette.h"
#include "look.h"
#include "maps.h"
#include "png.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {
Palette& GamePalette() {
    static Palette pal;
    return pal;
}
}  // namespace

namespace {
// Another place to look from than the start: whole map units and a heading.
struct Pose {
    int32_t x, z, heading;
};

void RenderFrame(const std::string& dir, const std::string& mapFile, const Pose* pose);
}  // namespace

void RenderStartFrame(const std::string& dir, const std::string& mapFile) { RenderFrame(dir, mapFile, nullptr); }

namespace {
void RenderFrame(const std::string& dir, const std::string& mapFile, const Pose* pose) {
    ResetGameState();
    InstallRenderer();
    {
        ibstream in;
        if (!in.Open((fs::path(dir) / "game.pal").string())) throw xmsg("Can't open " + dir + "/game.pal");
        in >> GamePalette();
    }
    GamePalette().Activate();
    const std::string savedDir = TexturesDirectory;
    TexturesDirectory = (fs::path(dir) / "textures").string() + "/";
    {
        GameMap map;
        map.LoadFile((fs::path(dir) / "maps" / mapFile).string());
        map.MakeCurrent(0);
        map.StartGame();
        SetViewSize(0);
        Detail = 0;
        DepthShift = 22;
        Player& eye = map.StartPlayer();
        if (pose) {
            eye.x = pose->x * 65536;
            eye.z = pose->z * 65536;
            eye.heading = pose->heading;
        }
        eye.UpdateCamera();
        std::memset(FrameBuffer, 255, sizeof FrameBuffer);  // 255 marks what nothing drew
        TheFrameRenderer.Draw();  // the rooms' things show from the second frame on
        TheFrameRenderer.Draw();
        map.StopGame();
    }
    TexturesDirectory = savedDir;
    ResetGameState();
}

void SavePng(const Output& png, const std::string& name) {
    const uint8_t* c = GamePalette().Colours();
    // Twice the size, top row first.
    constexpr int S = 2;
    std::vector<uint8_t> rgb;
    rgb.reserve(FrameSize * 3 * S * S);
    for (int y = FrameHeight * S - 1; y >= 0; --y)
        for (int x = 0; x < FrameWidth * S; ++x) {
            const uint8_t v = FrameBuffer[size_t(y / S) * FrameWidth + size_t(x / S)];
            rgb.insert(rgb.end(), {c[v * 3], c[v * 3 + 1], c[v * 3 + 2]});
        }
    png.Save(name, PngImage(FrameWidth * S, FrameHeight * S, rgb));
}
}  // namespace

void LookAtMaps(const std::string& dir, const Output& png) {
    for (const char* name : DemoMaps) {
        RenderStartFrame(dir, name);
        std::string stem = name;
        stem.resize(stem.size() - 4);
        SavePng(png, stem + ".png");
    }
    // The first map's courtyard: the sky and the pick-ups.
    const Pose yard{8 * 64 + 40, 3 * 64, 0};
    RenderFrame(dir, DemoMaps[0], &yard);
    SavePng(png, "demo1-yard.png");
}

}  // namespace datakit
