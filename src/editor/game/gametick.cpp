/*
 * Drives a level from timer ticks with two variables: state_ says whether the game runs or is
 * paused, and phase_ how far the level has come, from start screen through play and dying to the
 * end screen. Start prepares a new level or resumes a paused one; Tick polls the keys and then
 * advances the phase. A finished level goes back to NotStarted and posts the next map, so that the
 * following Start prepares afresh.
 */
#include "editor/game/gametick.h"

void GameTick::Start() {
    if (!host_.IsReady()) return;
    if (state_ == NotStarted) {
        host_.PrepareStart();
        phase_ = StartScreen;
    } else {
        host_.Resume(savedClock_);
    }
    state_ = Running;
    host_.SetTimer(true);
}

void GameTick::Pause() {
    if (state_ != Running) return;
    state_ = Paused;
    host_.SetTimer(false);
    savedClock_ = host_.GameTime();
}

void GameTick::Reset() {
    // Must be read before Stop, which turns Running into Paused.
    const bool wasRunning = state_ == Running;
    Stop();
    if (wasRunning) Pause();
    state_ = NotStarted;
    phase_ = StartScreen;
    if (wasRunning) Start();
}

void GameTick::Stop() {
    // started_ pairs each StopGame with an earlier StartGame, so repeated calls do not stop the
    // game twice.
    if (started_) {
        host_.StopGame();
        started_ = false;
    }
    host_.SetTimer(false);
    if (state_ != NotStarted) state_ = Paused;
    phase_ = StartScreen;
}

void GameTick::PauseToggle() {
    if (state_ == PausedByKey) {
        state_ = Running;
        // Time spent paused does not count: paused at 5000, the game goes on from 5000 however
        // long the pause was.
        host_.SetGameTime(pauseClock_);
    } else if (state_ == Running) {
        state_ = PausedByKey;
        pauseClock_ = host_.GameTime();
    }
    host_.Present();
}

void GameTick::ForgetKeys() {
    host_.KeyDown(TickKey::P);
    host_.KeyDown(TickKey::W);
}

void GameTick::Tick() {
    const int mode = host_.Mode();
    const uint32_t now = clock_.Now();
    if (now - lastPoll_ > PollInterval) {
        lastPoll_ = now;
        // Pausing by key belongs to play; in the edit mode the world does
        // not advance and there is no pause clock to go back to.
        if (host_.KeyDown(TickKey::P) && mode == 1) {
            if (state_ != PausedByKey) {
                state_ = PausedByKey;
                pauseClock_ = host_.GameTime();
                return;
            }
            state_ = Running;
            host_.SetGameTime(pauseClock_);
        }
        // Full screen is not offered in the edit mode.
        if (host_.KeyDown(TickKey::W) && mode != 2) host_.ToggleFullScreen();
    }
    // Tested after the key poll, since otherwise P could never end a pause it had begun.
    if (state_ != Running) return;

    if (phase_ == StartScreen || phase_ == WaitForSpace) {
        if (mode != 2) {
            if (phase_ == StartScreen) {
                host_.UpdateCamera();
                host_.DrawStartScreen();
                phase_ = WaitForSpace;
            }
            if (!host_.KeyDown(TickKey::Space)) return;
        }
        phase_ = Playing;
        host_.StartGame();
        started_ = true;
        result_ = 0;
        // Play begins with the next tick, except in mode 2, which skips the start screen and goes
        // straight on.
        if (mode != 2) return;
    }

    if (phase_ >= Playing && phase_ <= LastDying) {
        if (!host_.IsReady()) {
            Pause();
            return;
        }
        if (phase_ == Playing) {
            host_.UpdateCamera();
            // While SPACE is held the world stands still and what is under
            // the crosshair is opened.
            bool picked = false;
            if (host_.KeyDown(TickKey::Space))
                picked = host_.DrawAndPickCentre();
            else
                host_.GameFrame();
            host_.Present();
            const int end = host_.LevelEnd();
            // A negative result means the level goes on, 0 ends it at once without the dying
            // phases, and a positive one starts them.
            if (end < 0) {
                if (picked) host_.OpenPicked();
                return;
            }
            result_ = end;
            if (result_ == 0) {
                host_.StopGame();
                started_ = false;
                Pause();
                state_ = NotStarted;
                phase_ = StartScreen;
                host_.PostNextMap(0);
                return;
            }
            phase_ = FirstDying;
            return;
        }
        host_.DyingStep();
        host_.UpdateCamera();
        host_.GameFrame();
        host_.Present();
        ++phase_;
    }

    if (phase_ == EndScreen) {
        host_.StopGame();
        started_ = false;
        if (mode == 2) {
            EndLevel();
            return;
        }
        host_.DrawEndScreen(result_);
        phase_ = WaitAfterEnd;
    }
    if (phase_ == WaitAfterEnd && host_.KeyDown(TickKey::Space)) EndLevel();
}

void GameTick::EndLevel() {
    phase_ = StartScreen;
    // Pause acts just on a running game and leaves it Paused, so NotStarted has to be set after
    // it.
    Pause();
    state_ = NotStarted;
    host_.PostNextMap(result_);
}
