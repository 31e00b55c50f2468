// Each demo map played headless for 500 ticks of scripted keys: walking,
// turning, firing and throwing, looking, changing weapons and view sizes.
// When the game stops the map is exactly as it was loaded.
#include <gtest/gtest.h>

#include <string>

#include "datakit/datakit.h"
#include "datakit/maps.h"
#include "engine/classes.h"
#include "engine/game/controlpanel.h"
#include "engine/game/gamestate.h"
#include "engine/game/random.h"
#include "engine/game/robotpanel.h"
#include "engine/pictures/pixmap.h"
#include "engine/map/gamemap.h"
#include "engine/pictures/txload.h"
#include "foundation/font.h"
#include "support/files.h"
#include "support/headlessgame.h"
#include "support/tempdir.h"

namespace {

namespace K = KeyState::Keys;
constexpr KeyState::Key Digit2 = K::Digit1 + 1, Digit8 = K::Digit1 + 7, F3 = K::F1 + 2;

// What is held from which tick on; everything else is let go.
struct Phase {
    int from;
    std::vector<KeyState::Key> held;
};
const Phase Script[] = {
    {0, {K::Up}},
    {80, {K::Right}},
    {100, {K::Up, K::LeftCtrl}},
    {160, {Digit2}},
    {162, {K::Up, K::LeftCtrl, K::Left}},
    {220, {Digit8}},
    {222, {K::LeftShift}},  // throw
    {226, {F3}},
    {228, {K::Down, K::PageUp}},
    {300, {F3}},
    {302, {K::Up, K::V}},
    {380, {K::Right, K::C, K::Up, K::D}},
    {440, {K::Left, K::Down, K::PageDown}},
    // Round the rest of the view sizes: 4, 0 (the whole frame), 1.
    {450, {F3}},
    {452, {K::Up}},
    {470, {F3}},
    {472, {K::Right}},
    {490, {F3}},
    {492, {}},
};

TEST(DemoPlay, EveryDemoMapPlaysAndStopsAsItWasLoaded) {
    RegisterAllClasses();
    TempDir dir;
    datakit::WriteDataSet(datakit::Output(dir.str()));
    const std::string savedTextures = TexturesDirectory;
    TexturesDirectory = dir.str() + "/textures/";
    LoadFont(dir / datakit::FontFile);
    for (const char* name : datakit::DemoMaps) {
        SCOPED_TRACE(name);
        const std::string path = dir / (std::string("maps/") + name);
        const std::string loaded = ReadText(path);
        GameMap map;
        map.LoadFile(path);
        {
            HeadlessGame game(map);
            GameMapFileName = path;
            game.Start();
            ASSERT_EQ(GameRunning, 1);
            // The actors fire back: with damage off (the F4 hot key) the
            // script plays to its end, the same way on every run.
            DamageOn = 0;
            SeedGameRandom(1);
            EXPECT_EQ(CurrentPanel, &TheRobotPanel());
            // The walking panel shows the pistol, the weapon the player starts with.
            {
                const std::unique_ptr<PixMap> pistol = LoadPanelPicture("pistol.pmp", "", 0);
                int same = 0;
                for (int32_t x = 0; x < pistol->width; ++x)
                    for (int32_t y = 0; y < pistol->height; ++y)
                        same += FrameBuffer[size_t(16 + y) * FrameWidth + size_t(15 + x)] == pistol->At(x, y);
                EXPECT_EQ(same, pistol->width * pistol->height);
            }
            size_t phase = 0;
            for (int tick = 0; tick < 500; ++tick) {
                if (phase < std::size(Script) && Script[phase].from == tick) {
                    game.keys.ReleaseAll();
                    for (KeyState::Key k : Script[phase].held) game.keys.Press(k);
                    ++phase;
                }
                game.Tick();
                ASSERT_EQ(GameAbort, 0) << "tick " << tick;
                EXPECT_GE(FrameTime, 50);
                EXPECT_LE(FrameTime, 200);
            }
            EXPECT_GE(game.sink.Presented(), 500);
            EXPECT_EQ(CurrentViewSize(), 1);
            game.keys.ReleaseAll();
            game.Stop();
            EXPECT_EQ(GameRunning, 0);
            EXPECT_EQ(CurrentPanel, &PlainPanel());
        }
        const std::string saved = dir / "saved.map";
        map.SaveFile(saved);
        // Lights, heights, switch pictures, things settled on their floors,
        // the pictures of the shots: all as they were.
        EXPECT_TRUE(ReadText(saved) == loaded) << "the map changed in play";
    }
    GameMapFileName.clear();
    TexturesDirectory = savedTextures;
}

}  // namespace
