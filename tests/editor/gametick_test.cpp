// The game window's tick on a fake host: states, phases, the P and W polls
// and the one message at the end of each level.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/game/gametick.h"
#include "platform/null/manual_clock.h"

namespace {

// Plays the window for GameTick. A test sets the fields that GameTick asks for, such as mode, keys
// and level end, and GameTick's orders are logged in calls in the order they arrive. UpdateCamera
// and Present leave no entry, so tests can compare whole sequences without them.
class FakeHost final : public GameTickHost {
public:
    // 1 is play, with a start and an end screen that wait for SPACE; 2 is the edit mode, which has
    // neither.
    int mode = 1;
    bool ready = true;
    // A key counts as down on each tick for as long as it is in the set; there are no separate
    // press events.
    std::set<TickKey> held;
    // -1 while the level goes on; then 0 for aborted, 1 for player dead and 2 for mission done.
    int levelEnd = -1;
    bool pickHits = false;
    bool timer = false;
    uint32_t gameTime = 0;
    std::vector<int> posts;
    std::vector<std::string> calls;

    int Mode() const override { return mode; }
    bool IsReady() const override { return ready; }
    bool KeyDown(TickKey key) override { return held.count(key) > 0; }
    void SetTimer(bool on) override { timer = on; }
    void PrepareStart() override { calls.push_back("prepare"); }
    void Resume(uint32_t t) override { calls.push_back("resume " + std::to_string(t)); }
    uint32_t GameTime() override { return gameTime; }
    void SetGameTime(uint32_t t) override {
        gameTime = t;
        calls.push_back("clock " + std::to_string(t));
    }
    void UpdateCamera() override {}
    void DrawStartScreen() override { calls.push_back("start screen"); }
    void StartGame() override { calls.push_back("start"); }
    void StopGame() override { calls.push_back("stop"); }
    void GameFrame() override { calls.push_back("frame"); }
    bool DrawAndPickCentre() override {
        calls.push_back("pick");
        return pickHits;
    }
    void OpenPicked() override { calls.push_back("open"); }
    void Present() override {}
    int LevelEnd() const override { return levelEnd; }
    void DyingStep() override { calls.push_back("dying"); }
    void DrawEndScreen(int result) override { calls.push_back("end screen " + std::to_string(result)); }
    void ToggleFullScreen() override { calls.push_back("full screen"); }
    void PostNextMap(int result) override { posts.push_back(result); }

    int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

struct TickWorld {
    FakeHost host;
    ManualClock clock{1000};
    // Built on the host and the clock, so it is declared after both.
    GameTick tick{host, clock};

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            // Time moves 20 ms before each tick, so 25 ticks make the 500 ms between two key
            // polls.
            clock.Advance(20);
            tick.Tick();
        }
    }
};

TEST(GameTick, EachEndOfLevelPostsOnceWithItsResult) {
    struct Case {
        const char* name;
        int mode;
        int end;  // LevelEnd once the level runs
        int dyingSteps;
        bool endScreen;
    };
    const Case cases[] = {
        {"play, aborted", 1, 0, 0, false},   {"play, player dead", 1, 1, 18, true},
        {"play, mission done", 1, 2, 18, true}, {"edit, aborted", 2, 0, 0, false},
        {"edit, player dead", 2, 1, 18, false}, {"edit, mission done", 2, 2, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickWorld w;
        w.host.mode = c.mode;
        w.tick.Start();
        EXPECT_TRUE(w.host.timer);
        w.Ticks(3);
        if (c.mode == 1) {
            // The start screen waits for SPACE.
            EXPECT_EQ(w.host.Count("start screen"), 1);
            EXPECT_EQ(w.host.Count("start"), 0);
            w.host.held = {TickKey::Space};
            w.Ticks(1);
            w.host.held.clear();
        }
        EXPECT_EQ(w.host.Count("start"), 1);
        EXPECT_EQ(w.tick.Phase(), GameTick::Playing);
        w.Ticks(5);
        w.host.levelEnd = c.end;
        // Forty ticks leave room to spare for the 18 dying steps. An aborted level has none and
        // ends directly.
        w.Ticks(40);
        EXPECT_EQ(w.host.Count("dying"), c.dyingSteps);
        EXPECT_EQ(w.host.Count("end screen " + std::to_string(c.end)), c.endScreen ? 1 : 0);
        if (c.endScreen) {
            EXPECT_TRUE(w.host.posts.empty());  // until SPACE
            w.host.held = {TickKey::Space};
            w.Ticks(1);
            w.host.held.clear();
        }
        // The braces matter: they make a vector holding the one result, whereas parentheses would
        // give an empty vector for result 0.
        EXPECT_EQ(w.host.posts, std::vector<int>{c.end});
        EXPECT_EQ(w.host.Count("stop"), 1);
        EXPECT_EQ(w.tick.GetState(), GameTick::NotStarted);
        EXPECT_FALSE(w.host.timer);
        // levelEnd is still set here, so further ticks would post again if the stopped state did
        // not hold them back.
        w.Ticks(20);
        EXPECT_EQ(w.host.posts.size(), 1u);
    }
}

TEST(GameTick, SpaceWhilePlayingPicksInsteadOfAdvancingAndOpensOnlyWhileTheLevelGoesOn) {
    TickWorld w;
    w.host.mode = 2;
    w.tick.Start();
    w.Ticks(1);
    w.host.calls.clear();
    w.host.held = {TickKey::Space};
    w.host.pickHits = true;
    w.Ticks(2);
    // SPACE stays held, and each tick picks anew. The pick also draws the view, so no "frame" is
    // logged beside it.
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"pick", "open", "pick", "open"}));
    w.host.levelEnd = 0;
    w.host.calls.clear();
    w.Ticks(1);
    // The pick hits again, but the level has ended in the same tick, so nothing is opened and the
    // game stops.
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"pick", "stop"}));
}

TEST(GameTick, PAndWArePolledEvery500Ms) {
    TickWorld w;
    w.tick.Start();
    w.host.held = {TickKey::Space};
    w.Ticks(1);  // poll at once, then start
    w.host.held = {TickKey::P};
    // Kept to see that leaving the pause sets the game clock back to the time at which the pause
    // began.
    w.host.gameTime = 4321;
    w.Ticks(30);  // 600 ms: one poll
    EXPECT_EQ(w.tick.GetState(), GameTick::PausedByKey);
    EXPECT_TRUE(w.host.timer);  // the paused ticks still poll
    const int frames = w.host.Count("frame");
    w.Ticks(10);
    EXPECT_EQ(w.host.Count("frame"), frames);  // paused: no frames
    // The first poll came at 1020 ms, the one that paused about 500 ms later. These ticks run to
    // 2140 ms and so take in exactly one more.
    w.Ticks(16);  // the next poll: held longer than 500 ms toggles again
    EXPECT_EQ(w.tick.GetState(), GameTick::Running);
    EXPECT_EQ(w.host.Count("clock 4321"), 1);
    EXPECT_GT(w.host.Count("frame"), frames);

    w.host.held = {TickKey::W};
    // 520 ms, enough for one poll and too short for two, so W switches once although it stays
    // held.
    w.Ticks(26);
    EXPECT_EQ(w.host.Count("full screen"), 1);
}

TEST(GameTick, InTheEditModePAndWDoNothing) {
    TickWorld w;
    w.host.mode = 2;
    w.tick.Start();
    w.host.held = {TickKey::P, TickKey::W};
    // 2000 ms, several poll intervals, so a key that worked here would have had its chance.
    w.Ticks(100);
    EXPECT_EQ(w.tick.GetState(), GameTick::Running);
    EXPECT_EQ(w.host.Count("full screen"), 0);
    // No logged call may begin with "clock": the game time is never set, as it would be on leaving
    // a pause.
    for (const std::string& c : w.host.calls) EXPECT_NE(c.rfind("clock", 0), 0u) << c;
}

TEST(GameTick, PauseResumeStopAndReset) {
    TickWorld w;
    w.host.ready = false;
    w.tick.Start();
    EXPECT_EQ(w.tick.GetState(), GameTick::NotStarted);  // an invalid map never starts
    w.host.ready = true;
    w.tick.Start();
    w.host.held = {TickKey::Space};
    w.Ticks(2);
    w.host.gameTime = 777;
    w.tick.Pause();
    EXPECT_EQ(w.tick.GetState(), GameTick::Paused);
    // Unlike a pause by the P key, which needs its ticks to notice the key again, this one
    // switches the timer off; Start() is what resumes it.
    EXPECT_FALSE(w.host.timer);
    w.tick.Start();
    EXPECT_EQ(w.host.Count("resume 777"), 1);
    EXPECT_EQ(w.tick.GetState(), GameTick::Running);

    // A map that stops being runnable pauses instead of drawing.
    w.host.ready = false;
    const int frames = w.host.Count("frame");
    w.Ticks(1);
    EXPECT_EQ(w.tick.GetState(), GameTick::Paused);
    EXPECT_EQ(w.host.Count("frame"), frames);
    w.host.ready = true;

    // Closing while paused still stops the started game, once.
    w.tick.Stop();
    w.tick.Stop();
    EXPECT_EQ(w.host.Count("stop"), 1);
    EXPECT_FALSE(w.tick.GameStarted());

    // Reset of a running game starts it again from its start screen.
    w.tick.Start();
    // SPACE is still held from above, so these ticks leave the start screen and Reset meets a
    // started game.
    w.Ticks(2);
    w.tick.Reset();
    EXPECT_EQ(w.tick.GetState(), GameTick::Running);
    EXPECT_EQ(w.tick.Phase(), GameTick::StartScreen);
    // One stop came from Stop() and one from Reset. Neither posts a next map; that is left to a
    // level that ends by itself.
    EXPECT_EQ(w.host.Count("stop"), 2);
    EXPECT_TRUE(w.host.posts.empty());
}

}  // namespace
