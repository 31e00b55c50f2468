// A game played without a window: the session, the input and the renderer
// driven tick by tick as the game window drives them, on a clock stepped by
// hand, keys pressed by script, the music on recording backends and frames
// going to a null sink.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/game/clock.h"
#include "engine/game/gamestate.h"
#include "engine/game/input.h"
#include "engine/game/session.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "engine/render/framerenderer.h"
#include "foundation/frame.h"
#include "foundation/palette.h"
#include "platform/null/manual_clock.h"
#include "platform/null/nullframesink.h"
#include "platform/null/scripted_keys.h"
#include "quietmusic.h"

class HeadlessGame {
public:
    static constexpr uint32_t TickMs = 20;

    // The one-time set-up of the game side of the program (the textures
    // directory must be set: the weapon pictures load from it).
    explicit HeadlessGame(GameMap& map) : map_(map) {
        InitGameInput();
        InitGameSession();
        std::vector<uint8_t> shades(32 * 256);
        for (uint32_t k = 0; k < 32; ++k)
            for (uint32_t c = 0; c < 256; ++c) shades[k * 256 + c] = uint8_t(c > k ? c - k : 0);
        palette_.SetShadeMap(shades.data(), 32);
        palette_.Activate();
        SetFrameSink(&sink);
    }
    ~HeadlessGame() {
        StopGame();
        SetFrameSink(nullptr);
        ResetGameState();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The live player from the map's start, the start screen, then the game.
    void Start() {
        GameMode = 1;
        GameAbort = 0;
        MissionDone = 0;
        map_.SetCurrentIndex(map_.StartPlayer().subMap);
        map_.MakeCurrent(-1);
        player.CopyStart(map_.StartPlayer(), true);
        player.UpdateCamera();
        player.StartGame(-1);
        ResetGameRuntime();
        player.UpdateCamera();
        DrawStartScreen();
        StartGame();
        map_.SetCurrentIndex(player.subMap);
        map_.SelectSubMap(-1);
    }
    // One tick of a running game, its frame presented.
    void Tick() {
        clock.Advance(TickMs);
        player.UpdateCamera();
        TheFrameRenderer.GameFrame();
        PresentFrame();
    }
    // The game stopped and the map's own sub-map and start player current
    // again, as the game window leaves them.
    void Stop() {
        StopGame();
        map_.SetCurrentIndex(0);
        map_.MakeCurrent(-1);
    }

    ManualClock clock{1000};
    Clock::ScopedSource clockScope{clock};
    ScriptedKeys keys;
    NullFrameSink sink;
    QuietMusic music;
    Player player;

private:
    GameMap& map_;
    Palette palette_;
};
