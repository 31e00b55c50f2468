// Starting and stopping a game, the frame time on a clock stepped by hand,
// and the text screens on the console planes.
#include "engine/game/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/gameaudio.h"
#include "engine/audio/soundfx.h"
#include "engine/events/eventqueue.h"
#include "engine/game/clock.h"
#include "engine/game/controlpanel.h"
#include "engine/game/gamestate.h"
#include "engine/objects/elevator.h"
#include "engine/objects/player.h"
#include "engine/objects/playerlinks.h"
#include "foundation/console.h"
#include "foundation/frame.h"
#include "platform/null/manual_clock.h"
#include "support/files.h"
#include "support/mapfakes.h"
#include "support/quietmusic.h"
#include "support/tempdir.h"

namespace {

// One log shared by the panel, the sounds and the message hook, so that the order of calls between
// them can be compared as a single list. It outlives a test and is cleared in SetUp.
std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

class SpyPanel : public ControlPanel {
public:
    void Start() override { Trace().push_back("panel start"); }
    void DrawBackground() override { Trace().push_back("panel background"); }
    // Ticks are counted and not traced, which keeps the trace to the steps of starting and
    // stopping.
    void Tick() override { ++ticks; }
    int ticks = 0;
};

// An actor that counts itself in as its game starts.
class CountedThing : public fakes::FakeThing {
public:
    void StartGame(int32_t) override { ++LiveTargets; }
};

class SpySounds : public SoundEffects {
public:
    void PlaySoundEffect(int) override {}
    void MixSound(int) override {}
    void ResetSoundRequests() override { Trace().push_back("sound requests reset"); }
};

class SessionTest : public fakes::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        InitGameSession();
        Trace().clear();
        map.emplace();
        map->MakeCurrent(0);
        thing = AddThing(*map, 0, "thing");
        player.CopyStart(map->StartPlayer(), true);
        player.UpdateCamera();
        // Messages to other objects are ignored, so one broadcast leaves one entry. The audio
        // state is read at the moment of delivery, which shows on which side of the audio's start
        // or stop the broadcast falls.
        fakes::OnMessage() = [this](GameObj* obj, uint32_t m) {
            if (obj != thing) return;
            if (m == MapStart) Trace().push_back(std::string("map start, audio ") + (GameAudioStarted() ? "on" : "off"));
            if (m == MapEnd) {
                Trace().push_back(std::string("map end, audio ") + (GameAudioStarted() ? "on" : "off"));
                Elevators.Add(&elevator);  // a hook set an elevator moving
            }
        };
        InstallSoundEffects(&sounds);
        ThePlayerPanel.UseShipPanel = [](bool) { Trace().push_back("player starts its level"); };
        CurrentPanel = &panel;
        GameMode = 1;
    }
    void TearDown() override {
        // The stop has to come first: it broadcasts MapEnd, and the hook, the map and the panel
        // that this reaches must still be in place.
        StopGame();
        fakes::OnMessage() = nullptr;
        // The list holds a pointer to the fixture's own elevator, which is gone after the test.
        Elevators.Clear();
        InstallSoundEffects(nullptr);
        // Puts the regular hooks back over the tracing UseShipPanel that SetUp installed.
        InstallPanelHooks();
        UsePlainPanel();
        map.reset();
        ResetGameState();
        MapTest::TearDown();
    }

    QuietMusic music;
    ManualClock clock{5000};
    // Redirects the game's clock to the manual one. It is declared after the clock and so
    // destroyed before it, which means the source is never left pointing at a dead object.
    Clock::ScopedSource clockScope{clock};
    std::optional<GameMap> map;
    fakes::FakeThing* thing = nullptr;
    Player player;
    SpyPanel panel;
    SpySounds sounds;
    MFElevator elevator;
};

TEST_F(SessionTest, StartRunsItsStepsInOrderAndARestartStopsFirst) {
    map->SubMapAt(0).things.Add(new CountedThing());
    map->SubMapAt(0).things.Add(new CountedThing());
    // All three globals get values that a start must change. If LiveTargets were not reset before
    // the two actors count themselves in, it would end at 9 instead of 2.
    DamageOn = 0;
    WalkThrough = 1;
    LiveTargets = 7;
    StartGame();
    EXPECT_EQ(GameRunning, 1);
    EXPECT_EQ(DamageOn, 1);
    EXPECT_EQ(WalkThrough, 0);
    EXPECT_EQ(LiveTargets, 2);  // counted afresh by the actors' start
    // The map hears of the start before the audio runs, and the panel is drawn before the player
    // starts its level.
    const std::vector<std::string> start = {"map start, audio off", "sound requests reset", "panel start",
                                            "panel background", "player starts its level"};
    EXPECT_EQ(Trace(), start);
    EXPECT_TRUE(GameAudioStarted());

    // The stop of a restart leaves the plain panel current; the player's
    // start of the level chooses the panel again.
    Trace().clear();
    StartGame();
    const std::vector<std::string> restart = {"map end, audio on", "map start, audio off", "sound requests reset",
                                              "player starts its level"};
    EXPECT_EQ(Trace(), restart);
    EXPECT_EQ(GameRunning, 1);
    EXPECT_TRUE(GameAudioStarted());
    EXPECT_EQ(LiveTargets, 2);
    // The live player starts its level again, not the map's start player.
    EXPECT_EQ(CurrentPlayer, &player);
}

TEST_F(SessionTest, StopDeliversWaitingEventsAndLeavesNothingRunning) {
    StartGame();
    // The event is still waiting when StopGame is called, because no frame is run in between.
    PostEvent(thing, CmdOpen, 0, 0);
    LiveTargets = 3;
    ::SetViewSize(2);
    Trace().clear();
    fakes::Log().clear();
    StopGame();
    // Stops the test here if the log is too short, since the next line reads its first entry.
    ASSERT_GE(fakes::Log().size(), 2u);
    EXPECT_EQ(fakes::Log()[0].message, uint32_t(CmdOpen));  // delivered before the map ends
    EXPECT_EQ(Trace(), std::vector<std::string>{"map end, audio on"});
    EXPECT_FALSE(GameAudioStarted());
    EXPECT_EQ(GameRunning, 0);
    EXPECT_EQ(Elevators.Count(), 0u);  // also what the broadcast set moving
    EXPECT_EQ(CurrentPanel, &PlainPanel());
    EXPECT_EQ(CurrentViewSize(), 0);
    EXPECT_EQ(LiveTargets, 0);
    EXPECT_EQ(ReadyEvents, nullptr);

    // Stopping again, or a reset of the lists, does nothing more.
    Trace().clear();
    // The game is no longer running, so neither call may broadcast MapEnd a second time.
    StopGame();
    ResetGameLists();
    EXPECT_TRUE(Trace().empty());
}

TEST_F(SessionTest, TheEditModeNeitherStartsNorStopsAudioAndResetStopsARunningGame) {
    GameMode = 2;
    StartGame();
    // In mode 2 the game does start, but without audio and without resetting the sound requests.
    EXPECT_FALSE(GameAudioStarted());
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "sound requests reset"), 0);
    // Audio started in play mode is stopped even when the mode is 2 by then.
    GameMode = 1;
    StartGame();
    EXPECT_TRUE(GameAudioStarted());
    GameMode = 2;
    Elevators.Add(&elevator);
    // Resetting the lists while a game runs stops that game too, and the elevator added just
    // before goes with the rest.
    ResetGameLists();
    EXPECT_FALSE(GameAudioStarted());
    EXPECT_EQ(GameRunning, 0);
    EXPECT_EQ(Elevators.Count(), 0u);
}

TEST_F(SessionTest, FrameTimeIsTheMeanOfTheLastIntervalAndThePreviousFrameTimeWithinItsBounds) {
    StartGame();
    // Each result feeds the next one, with the bounds already applied: after 53, a gap of 5 gives
    // 29, raised to 50, and the following frame computes (20 + 50) / 2 = 35 from that 50. The
    // first frame is not averaged, as (0 + 100) / 2 would give 50.
    const struct {
        uint32_t gap;
        int32_t frameTime;
    } frames[] = {
        {0, 100},    // the first frame after a start
        {500, 200},  // (500 + 100) / 2, capped
        {500, 200},
        {5, 102},    // (5 + 200) / 2
        {5, 53},
        {5, 50},     // 29, raised
        {20, 50},    // 35, raised
        {150, 100},  // (150 + 50) / 2
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.gap);
        clock.Advance(f.gap);
        UpdateFrameTime();
        EXPECT_EQ(FrameTime, f.frameTime);
    }
    EXPECT_EQ(panel.ticks, 8);
    // In the edit mode the time is measured but the world stands still.
    GameMode = 2;
    clock.Advance(500);
    UpdateFrameTime();
    // (500 + 100) / 2 = 300 is capped at 200 here as well, while the panel's tick count stays at
    // 8.
    EXPECT_EQ(FrameTime, 200);
    EXPECT_EQ(panel.ticks, 8);
    // A new start measures from 100 again.
    GameMode = 1;
    StartGame();
    clock.Advance(7);
    UpdateFrameTime();
    // The gap of 7 is ignored because this is the first frame of a new start; averaging it would
    // give 53.
    EXPECT_EQ(FrameTime, 100);
}

TEST_F(SessionTest, StopPutsBackWhatPlayChangedButKeepsEditsMadeInTheEditMode) {
    fakes::FakeRoom* room = AddRoom(*map, 0, "room");
    room->light = 5;
    room->floorHeight = 0;
    room->flags = 0x100;
    thing->x = 10 << 16;
    thing->y = 3 << 16;
    // The same changes are made in both cases. Without an edit the stop brings back light 5, floor
    // 0 and x 10; with one it keeps 5 + 4 = 9, 40 and 99.
    const struct {
        const char* what;
        bool edited;
        int32_t light, floorHeight, thingX;
    } cases[] = {
        {"played only", false, 5, 0, 10 << 16},
        {"edited meanwhile", true, 9, 40, 99 << 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameMode = 1;
        StartGame();
        room->light += 4;  // a light command
        room->floorHeight = 40;  // an elevator
        room->flags |= Room::Entered | Room::Alerted;
        thing->x = 99 << 16;
        if (c.edited) {
            // One frame passes in the edit mode before the stop, and this alone decides that the
            // changed values are kept.
            GameMode = 2;
            clock.Advance(20);
            UpdateFrameTime();
        }
        StopGame();
        EXPECT_EQ(room->light, c.light);
        EXPECT_EQ(room->floorHeight, c.floorHeight);
        EXPECT_EQ(room->flags, 0x100u);  // the run-time marks go in any case
        EXPECT_EQ(thing->x, c.thingX);
        // The edited case leaves its values in place, so the starting values are set again by
        // hand. The flags need no such step, since both cases end with 0x100.
        room->light = 5;
        room->floorHeight = 0;
        thing->x = 10 << 16;
    }
}

// ---------------------------------------------------------------- screens

std::string Row(int y, int from = 0, int to = txWidth) {
    std::string s;
    for (int x = from; x < to; ++x) {
        const uint8_t c = TextConsole().chars[y * txWidth + x];
        s += c ? char(c) : '.';
    }
    while (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
uint8_t Fore(int x, int y) { return TextConsole().fore[y * txWidth + x]; }

// The map file name and the text planes are globals. The name is saved and put back, and the
// planes are reset before and after each test.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitText();
        saved_ = GameMapFileName;
    }
    void TearDown() override {
        GameMapFileName = saved_;
        InitText();
    }
    TempDir dir;

private:
    std::string saved_;
};

TEST_F(ScreenTest, TheStartScreenNamesTheMissionAfterTheMapFile) {
    // The name runs from the last slash or backslash to the last point after it. Without a
    // separator there is no name, so both "lvl.map" and "ab" give an empty one.
    const struct {
        std::string path, name;
    } cases[] = {
        {"a\\b\\lvl.map", "lvl"},
        {"lvl.map", ""},  // no folder, no name
        {"maps/demo1.map", "demo1"},
        {"c:\\my.maps\\level", "level"},  // the point of a folder is no extension
        {"x\\%s%n.map", "%s%n"},
        {"ab", ""},
        {"\\", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameMapFileName = c.path;
        // The planes are not reset between cases, so each draw must also remove the longer name
        // left by the case before.
        DrawStartScreen();
        EXPECT_EQ(Row(28), "....*********** WENDROVIK ***********");
        EXPECT_EQ(Fore(4, 28), 0x88);
        EXPECT_EQ(Row(25, 0, 9), "Mission:");
        EXPECT_EQ(Fore(0, 25), 0x4A);
        EXPECT_EQ(Row(25, 9), c.name);
        if (!c.name.empty()) {
            EXPECT_EQ(Fore(9, 25), 0xBA);
        }
        EXPECT_EQ(Row(3), "........Press SPACE to Start Game");
        EXPECT_EQ(Fore(8, 3), 0x2F);
        EXPECT_EQ(TextConsole().back[3 * txWidth + 8], 0x20);
        for (int y = 5; y <= 23; ++y) EXPECT_EQ(Row(y), "") << "no briefing, row " << y;
    }
}

TEST_F(ScreenTest, TheBriefingShowsEighteenLinesKeepingEveryCharacter) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> rows;  // from row 23 down
    } cases[] = {
        {"CRLF", "First line\r\nSecond\r\n", {"First line", "Second"}},
        {"LF only", "First line\nSecond\n", {"First line", "Second"}},
        {"no end at the end", "One\r\nTwo", {"One", "Two"}},
        {"one-character lines", "A\nB\r\n", {"A", "B"}},
        {"empty lines are skipped", "A\r\n\r\n\nB\n", {"A", "B"}},
        {"a format in the text", "100%s %n %d\n", {"100%s %n %d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The briefing is the text file beside the map, with the same name and the extension txt.
        WriteText(dir / "lvl.txt", c.text);
        GameMapFileName = dir / "lvl.map";
        DrawStartScreen();
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(Row(23 - int(i), 4), c.rows[i]);
            EXPECT_EQ(Fore(4, 23 - int(i)), 0x8A);
        }
        // The row after the last line must be empty. This would fail if a skipped empty line or a
        // final line end took up a row of its own.
        EXPECT_EQ(Row(23 - int(c.rows.size())), "");
    }
    // Twenty lines: 18 show, rows 23 down to 6.
    std::string text;
    for (int i = 1; i <= 20; ++i) text += "Line " + std::to_string(i) + "\r\n";
    WriteText(dir / "lvl.txt", text);
    DrawStartScreen();
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(Row(24 - i, 4), "Line " + std::to_string(i));
    EXPECT_EQ(Row(5), "");
    EXPECT_EQ(Row(4), "");
}

TEST_F(ScreenTest, TheEndScreensDifferOnlyInTheirLastLine) {
    DrawGameDoneScreen();
    // This is a copy of the planes; a reference would show the second screen after the next draw
    // and the comparison would find no difference.
    const TextPlanes done = TextConsole();
    EXPECT_EQ(Row(21, 8), "         *****");
    EXPECT_EQ(Row(15, 8), "         *****");
    EXPECT_EQ(Fore(17, 21), 200);
    EXPECT_EQ(Row(17), "....      ***             ***");
    EXPECT_EQ(Row(18, 8, 24), "       GAME DONE");
    EXPECT_EQ(Fore(15, 18), 0xA8);
    InitText();
    DrawGameOverScreen();
    EXPECT_EQ(Row(18, 8, 24), "       GAME OVER");
    int differ = 0;
    for (int i = 0; i < txCells; ++i) differ += done.chars[i] != TextConsole().chars[i];
    EXPECT_EQ(differ, 4);  // "DONE" against "OVER"
}

}  // namespace
