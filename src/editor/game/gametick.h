// The game window's tick as a plain class: the window's states, the phases
// of a level (start screen, play, the dying ticks, the end screen), the P and
// W polls and the one message that ends each level. The window calls Tick
// every 20 ms while its timer runs; everything the tick touches (the engine,
// the keys, the timer, the message to the editor) goes through a host, so
// the tick runs the same in the window and in a test.
#pragma once

#include <cstdint>

#include "platform/clock.h"

enum class TickKey { Space, P, W };

class GameTickHost {
public:
    virtual ~GameTickHost() = default;

    // GameMode: 1 playing, 2 editing in the game window.
    virtual int Mode() const = 0;
    // Whether the map can run (every sub-map in use empty or compiled).
    virtual bool IsReady() const = 0;
    // The key is down now or was pressed since the last query.
    virtual bool KeyDown(TickKey key) = 0;
    virtual void SetTimer(bool on) = 0;

    // From the not-started state: the start player's sub-map made current,
    // the live player's camera and start, the run-time state reset.
    virtual void PrepareStart() = 0;
    // Back from a pause: the camera, the game clock set to t, the keys reset.
    virtual void Resume(uint32_t t) = 0;
    virtual uint32_t GameTime() = 0;
    virtual void SetGameTime(uint32_t t) = 0;

    virtual void UpdateCamera() = 0;
    // The darkened frame behind the start screen, then the start screen.
    virtual void DrawStartScreen() = 0;
    // Mission flag cleared, the session started, the live player's sub-map made current.
    virtual void StartGame() = 0;
    // The session stopped and sub-map 0 made current again.
    virtual void StopGame() = 0;
    // One frame of the running game.
    virtual void GameFrame() = 0;
    // Draws and picks the record under the crosshair; true when an object
    // near enough to be opened was hit.
    virtual bool DrawAndPickCentre() = 0;
    // Sends Open to what DrawAndPickCentre found (and the room behind a wall).
    virtual void OpenPicked() = 0;
    virtual void Present() = 0;
    // -1 while the level goes on, else 0 aborted, 1 the player died, 2 the
    // mission is done (checked in that order).
    virtual int LevelEnd() const = 0;
    virtual void DyingStep() = 0;
    // 1: "GAME OVER"; 2: "GAME DONE".
    virtual void DrawEndScreen(int result) = 0;
    virtual void ToggleFullScreen() = 0;
    // The level is over: the editor goes on with result 0, 1 or 2.
    virtual void PostNextMap(int result) = 0;
};

class GameTick {
public:
    enum State { NotStarted = 0, Paused = 1, Running = 2, PausedByKey = 3 };
    static constexpr int StartScreen = 0, WaitForSpace = 1, Playing = 2, FirstDying = 3, LastDying = 20,
                         EndScreen = 21, WaitAfterEnd = 22;
    static constexpr uint32_t PollInterval = 500;

    GameTick(GameTickHost& host, Clock::Source& clock) : host_(host), clock_(clock) {}

    // Starts or resumes (only with a runnable map); the timer runs afterwards.
    void Start();
    // Only while running: paused, the timer stopped, the game clock kept.
    void Pause();
    // After the map was replaced: a running game starts again from the start.
    void Reset();
    // Stops a game that was started (the session and the map's links); the
    // window is about to close or the map to be replaced.
    void Stop();
    // The pause command: running <-> paused by key.
    void PauseToggle();
    // Forgets what P and W did before (the window was just made).
    void ForgetKeys();

    void Tick();

    State GetState() const { return state_; }
    int Phase() const { return phase_; }
    int Result() const { return result_; }
    bool GameStarted() const { return started_; }

private:
    void EndLevel();

    GameTickHost& host_;
    Clock::Source& clock_;
    State state_ = NotStarted;
    int phase_ = StartScreen;
    int result_ = 0;
    bool started_ = false;
    uint32_t savedClock_ = 0;
    uint32_t pauseClock_ = 0;
    uint32_t lastPoll_ = 0;
};
