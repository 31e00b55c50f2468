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

void RenderStartFrame(const std::string& dir, const std::string& mapFile) {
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
        map.StartPlayer().UpdateCamera();
        std::memset(FrameBuffer, 255, sizeof FrameBuffer);  // 255 marks what nothing drew
        TheFrameRenderer.Draw();  // the rooms' things show from the second frame on
        TheFrameRenderer.Draw();
        map.StopGame();
    }
    TexturesDirectory = savedDir;
    ResetGameState();
}

void LookAtMaps(const std::string& dir, const Output& png) {
    for (const char* name : DemoMaps) {
        RenderStartFrame(dir, name);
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
        std::string stem = name;
        stem.resize(stem.size() - 4);
        png.Save(stem + ".png", PngImage(FrameWidth * S, FrameHeight * S, rgb));
    }
}

}  // namespace datakit
