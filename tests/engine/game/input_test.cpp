// The key table, its samples and the hot keys, on a clock stepped by hand and
// keys pressed by script.
#include "engine/game/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/game/joystick.h"
#include "engine/render/framerenderer.h"
#include "engine/render/rendervars.h"
#include "foundation/console.h"
#include "platform/null/manual_clock.h"
#include "platform/null/scripted_joystick.h"
#include "platform/null/scripted_keys.h"

namespace {

namespace K = KeyState::Keys;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        GameMode = 1;
        Detail = 0;
        TheGameInputHooks = {};
        GameJoystick.reset();
        ResetGameRuntime();  // game clock 10, last sample 2
    }
    void TearDown() override {
        GameJoystick.reset();
        TheGameInputHooks = {};
        ResetGameState();
        Detail = 0;
    }
    // Samples after the clock moved by ms.
    int32_t SampleAfter(uint32_t ms) {
        clock.Advance(ms);
        return SampleKeyboard();
    }
    int32_t StepAfter(uint32_t ms) {
        clock.Advance(ms);
        return GameInputStep();
    }

    ManualClock clock{5000};
    Clock::ScopedSource source{clock};
    ScriptedKeys keys;
};

TEST_F(InputTest, GameClockPausesAndResumes) {
    EXPECT_EQ(GetGameTime(), 10);
    clock.Advance(250);
    EXPECT_EQ(GetGameTime(), 260);
    EXPECT_EQ(GameClock, 260);
    const int32_t saved = GetGameTime();
    clock.Advance(60000);  // paused for a minute
    SetGameTime(saved);
    EXPECT_EQ(GameClock, 260);
    clock.Advance(5);
    EXPECT_EQ(GetGameTime(), 265);
    // The millisecond clock wrapping around does not disturb the game time.
    clock.Set(0xFFFFFFF0u);
    SetGameTime(1000);
    clock.Advance(0x20);
    EXPECT_EQ(GetGameTime(), 1032);
}

// Each case: what happens to key Z before each sample, 20 ms apart from game
// time 10, and what its slot reads at each sample. Keys are stamped with the
// clock as the sample before left it.
struct SampleCase {
    const char* name;
    std::vector<const char*> actions;  // "press", "release", "tap", "", "clock" (someone reads the clock 10 ms in)
    std::vector<int32_t> held;
};

TEST_F(InputTest, SamplesReadPressAndReleaseTimes) {
    const SampleCase cases[] = {
        // A press and release between samples counts once, for the sample's interval.
        {"tap between samples", {"", "tap", "", ""}, {-9, 20, -20, -40}},
        {"held, then released", {"press", "", "", "release", ""}, {1, 20, 40, -20, -40}},
        // A release stamped after the previous sample reads the press length.
        {"released after the clock moved", {"press", "", "clock release"}, {1, 20, 30}},
        {"never pressed", {"", ""}, {-9, -29}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameRuntime();
        KeyState::Clear();
        std::vector<int32_t> got;
        for (size_t i = 0; i < c.actions.size(); ++i) {
            const std::string a = c.actions[i];
            if (a.find("clock") != std::string::npos) {
                clock.Advance(10);
                GetGameTime();
                clock.Advance(i == 0 ? 0 : 10);
            } else if (i > 0) {
                clock.Advance(20);
            }
            if (a.find("press") != std::string::npos) keys.Press(K::Z);
            if (a.find("release") != std::string::npos) keys.Release(K::Z);
            if (a == "tap") keys.Tap(K::Z);
            SampleKeyboard();
            got.push_back(KeyHeld[44]);
        }
        EXPECT_EQ(got, c.held);
    }
}

TEST_F(InputTest, SampleReturnsTheElapsedGameTime) {
    EXPECT_EQ(SampleKeyboard(), 8);  // from the reset's last sample at 2
    EXPECT_EQ(SampleAfter(20), 20);
    EXPECT_EQ(SampleAfter(35), 35);
}

TEST_F(InputTest, AKeySeenFirstWhileTheClockStandsStillIsDown) {
    SampleKeyboard();
    keys.Press(K::A);
    SampleKeyboard();  // same millisecond
    EXPECT_EQ(KeyHeld[30], 1);
}

TEST_F(InputTest, KeysFeedTheirSetOneSlots) {
    struct Case {
        KeyState::Key key;
        int slot;
    };
    const Case cases[] = {
        {K::Esc, 1},       {0x02, 2},           {K::Digit0, 11},   {K::LeftShift, 42}, {K::RightShift, 42},
        {K::LeftCtrl, 29}, {K::RightCtrl, 29},  {K::Enter, 28},    {K::KeypadEnter, 28}, {K::Up, 72},
        {K::Keypad8, 72},  {K::PageDown, 81},   {K::Keypad5, 76},  {K::Delete, 83},    {0x42, 66},  // F8
        {K::M, 50},        {K::J, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ResetGameRuntime();
        keys.Press(c.key);
        SampleAfter(20);
        for (int s = 0; s < KeySlots; ++s) EXPECT_EQ(KeyHeld[s] > 0, s == c.slot) << s;
        keys.Release(c.key);
        SampleAfter(20);
    }
    // Keys the game does not read leave every slot up.
    ResetGameRuntime();
    keys.Press({K::P, K::W, K::Space, K::Tab, K::RightAlt, K::B});
    SampleAfter(20);
    for (int s = 0; s < KeySlots; ++s) EXPECT_LE(KeyHeld[s], 0) << s;
}

TEST_F(InputTest, ResetForgetsEarlierPresses) {
    keys.Press(K::Q);
    SampleAfter(20);
    ASSERT_GT(KeyHeld[16], 0);
    keys.Release(K::Q);
    keys.Tap(K::X);
    keys.Tap(K::Space);
    ResetGameRuntime();
    SampleAfter(20);
    for (int s = 0; s < KeySlots; ++s) EXPECT_LE(KeyHeld[s], 0) << s;
    EXPECT_FALSE(KeyState::Query(K::Space).Any());
    EXPECT_EQ(GameClock, 30);
    EXPECT_EQ(FrameCounter, 0);
}

TEST_F(InputTest, HoldingAHotKeyActsOnce) {
    keys.Press(K::F1 + 1);  // F2
    for (int i = 0; i < 10; ++i) EXPECT_EQ(StepAfter(20), 0);
    EXPECT_EQ(Detail, 1);
    keys.Release(K::F1 + 1);
    StepAfter(20);
    EXPECT_EQ(Detail, 1);
    // Pressed and let go between two steps: still once.
    keys.Tap(K::F1 + 1);
    StepAfter(20);
    StepAfter(20);
    EXPECT_EQ(Detail, 2);
    for (int i = 0; i < 2; ++i) {
        keys.Tap(K::F1 + 1);
        StepAfter(20);
        StepAfter(20);
    }
    EXPECT_EQ(Detail, 0);  // 2 -> 3 -> 0
}

int g_viewSize = 0;
std::vector<int32_t> g_updates;
bool g_dead = false;

TEST_F(InputTest, HotKeysSwitchTheirSettings) {
    g_viewSize = 0;
    TheGameInputHooks.PanelSetViewSize = [](int32_t s) { g_viewSize += s; };
    keys.Press({K::F1 + 2, K::F1 + 3, K::F1 + 4});  // F3, F4, F5
    StepAfter(20);
    EXPECT_EQ(g_viewSize, -1);
    EXPECT_EQ(DamageOn, 0);
    EXPECT_EQ(WalkThrough, 1);
    keys.ReleaseAll();
    StepAfter(20);
    keys.Press({K::F1 + 3, K::F1 + 4, K::I, K::T, K::F1});
    StepAfter(20);
    EXPECT_EQ(DamageOn, 1);
    EXPECT_EQ(WalkThrough, 0);
    EXPECT_EQ(g_viewSize, -1);
    EXPECT_EQ(Detail, 0);
}

TEST_F(InputTest, StepMovesThePlayerOrEndsTheLevel) {
    g_updates.clear();
    g_dead = false;
    TheGameInputHooks.PlayerUpdate = [](int32_t elapsed) { g_updates.push_back(elapsed); };
    TheGameInputHooks.PlayerIsDead = [] { return g_dead; };
    EXPECT_EQ(StepAfter(0), 0);
    EXPECT_EQ(StepAfter(20), 0);
    EXPECT_EQ(StepAfter(45), 0);
    EXPECT_EQ(g_updates, (std::vector<int32_t>{8, 20, 45}));
    keys.Tap(K::Esc);
    EXPECT_EQ(StepAfter(20), 1);
    EXPECT_EQ(g_updates.size(), 3u);  // no move on the way out
    StepAfter(20);
    g_dead = true;
    EXPECT_EQ(StepAfter(20), 1);
    EXPECT_EQ(g_updates.size(), 4u);
}

TEST_F(InputTest, TheRendererRunsTheStepOnceInstalled) {
    ScriptedJoystick stick;
    const FrameSteps before = TheFrameSteps;
    InitGameInput();
    EXPECT_EQ(TheFrameSteps.GameInputStep, &GameInputStep);
    EXPECT_EQ(TheFrameSteps.InputHold, &GameInputHold);
    ASSERT_NE(GameJoystick, nullptr);
    EXPECT_EQ(GameJoystick->enabled, 1);
    TheFrameSteps = before;
}

// J calibrates while the window goes on ticking: the positions below are
// read one per tick.
TEST_F(InputTest, JCalibratesWithoutGameTime) {
    ScriptedJoystick stick;
    GameJoystick = std::make_unique<Joystick>(1);
    int panels = 0;
    static int* counter = nullptr;
    counter = &panels;
    TheGameInputHooks.PanelDrawBackground = [] { ++*counter; };
    StepAfter(20);
    keys.Press(K::J);
    EXPECT_EQ(StepAfter(20), 0);
    const int32_t clockAtJ = GameClock;
    ASSERT_TRUE(GameCalibrating());
    EXPECT_EQ(TextConsole().chars[29 * txWidth + 3], '*');
    EXPECT_EQ(TextConsole().fore[29 * txWidth + 3], 0xB0);
    stick.Play({{1000, 2000, false, false},
                {64000, 63000, false, false},
                {32500, 32000, true, false},  // button 1: collecting ends
                {32500, 32000, true, false}});  // the centre
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1000);
        EXPECT_TRUE(GameInputHold());
    }
    EXPECT_FALSE(GameInputHold());
    EXPECT_FALSE(GameCalibrating());
    EXPECT_EQ(GameJoystick->needsCalibration, 0);
    EXPECT_EQ(GameJoystick->XSCALE, 1065);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(TextConsole().chars[29 * txWidth + 3], 0);
    EXPECT_EQ(GameClock, clockAtJ);
    EXPECT_EQ(GetGameTime(), clockAtJ);  // three seconds went by, no game time
    // Still held: J does not start again.
    EXPECT_EQ(StepAfter(20), 0);
    EXPECT_FALSE(GameCalibrating());
}

TEST_F(InputTest, EscCancelsACalibrationWithoutEndingTheLevel) {
    ScriptedJoystick stick;
    GameJoystick = std::make_unique<Joystick>(1);
    keys.Tap(K::J);
    StepAfter(20);
    ASSERT_TRUE(GameCalibrating());
    EXPECT_EQ(StepAfter(20), 0);  // the step only steps the calibration
    keys.Press(K::Esc);
    EXPECT_EQ(StepAfter(20), 0);
    EXPECT_FALSE(GameCalibrating());
    EXPECT_EQ(GameJoystick->enabled, 0);
    EXPECT_EQ(StepAfter(20), 0);  // the same ESC, still held
    keys.Release(K::Esc);
    EXPECT_EQ(StepAfter(20), 0);
    keys.Tap(K::Esc);
    EXPECT_EQ(StepAfter(20), 1);  // a new press ends the level
}

}  // namespace
