/*
 * Owns the program-wide game objects in file-local pointers and brings them up and down in a fixed
 * order. The accessors create their object on first use, so InitGameData makes the frame sink and
 * the map simply by asking for them. FreeGameData detaches each device or sink from the engine
 * before destroying it, and collects failures as text instead of stopping.
 */
#include "editor/app/gamedata.h"

#include <exception>

#include "engine/game/gameini.h"
#include "engine/audio/gameaudio.h"
#include "engine/game/input.h"
#include "engine/game/joystick.h"
#include "engine/game/session.h"
#include "engine/classes.h"
#include "engine/map/gamefile.h"
#include "engine/map/gamemap.h"
#include "engine/objects/player.h"
#include "engine/pictures/txload.h"
#include "foundation/frame.h"
#include "foundation/palette.h"
#include "platform/joystick.h"
#include "platform/qt/qtframesink.h"
#include "platform/sdl/sdljoystick.h"
#include "platform/sdl/sdlwave.h"

std::array<PaletteEntry, 256> PaletteEntries;
std::array<uint32_t, 256> ScreenPalette;
std::array<uint32_t, DisplayPalette::GameColours> GameColourPalette;

namespace {
std::unique_ptr<QtFrameSink> g_frameDib;
std::unique_ptr<GameMap> g_map;
std::unique_ptr<GameFile> g_gameFile;
std::unique_ptr<SdlWave> g_wave;
std::unique_ptr<SdlJoystick> g_joystick;
// 256 entries of three bytes, used while no palette is active so that the builders have a table to
// read.
const uint8_t NoColours[768] = {};
}  // namespace

QtFrameSink& FrameDib() {
    if (!g_frameDib) g_frameDib = std::make_unique<QtFrameSink>();
    return *g_frameDib;
}

GameMap& TheGameMap() {
    if (!g_map) g_map = std::make_unique<GameMap>();
    return *g_map;
}
// Tests for the map without creating it, which TheGameMap would do.
bool HaveGameMap() { return g_map != nullptr; }

GameFile& TheGameFile() {
    if (!g_gameFile) g_gameFile = std::make_unique<GameFile>();
    return *g_gameFile;
}
bool HaveGameFile() { return g_gameFile != nullptr; }

// Works from the palette active at the time of the call, so another palette needs another call.
// The last loop copies a slice of ScreenPalette: index 0 takes entry 10 and index 235 takes entry
// 245.
void BuildDisplayPalettes() {
    const uint8_t* rgb = ActivePalette ? ActivePalette->Colours() : NoColours;
    DisplayPalette::Build(rgb, PaletteEntries);
    DisplayPalette::BuildArgb(rgb, ScreenPalette.data());
    for (int i = 0; i < DisplayPalette::GameColours; ++i)
        GameColourPalette[size_t(i)] = ScreenPalette[size_t(i + DisplayPalette::FirstGameColour)];
}

void InitGameData() {
    RegisterAllClasses();
    // The joystick exists before the settings are read, so that it takes
    // its section of the ini; it is detected through SDL.
    g_joystick = std::make_unique<SdlJoystick>();
    JoystickDevice::Install(g_joystick.get());
    InitGameInput();
    InstallPlayerInputHooks();
    ReadGameIni("WRovik.ini");
    // The sound effects play through SDL; the configuration is read with them.
    g_wave = std::make_unique<SdlWave>();
    InitGameAudio(g_wave.get());
    BuildDisplayPalettes();
    SetFrameSink(&FrameDib());
    TheGameMap().MakeCurrent(-1);
    // The weapon sets (their pictures come from the ini's textures
    // directory), the plain panel at view size 0, the session's steps.
    InitGameSession();
}

namespace {
// Runs one step and turns a std::exception into its text. A throw abandons the rest of that step
// only, so work that must happen regardless belongs in a step of its own.
template <typename Step>
void RunStep(std::vector<std::string>& errors, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
    }
}
}  // namespace

std::vector<std::string> FreeGameData() {
    std::vector<std::string> errors;
    // The settings are written first, while the joystick and the other objects still exist.
    RunStep(errors, [] { WriteGameIni("WRovik.ini"); });
    RunStep(errors, [] {
        FreeGameAudio();
        g_wave.reset();
    });
    RunStep(errors, [] {
        SetFrameSink(nullptr);
        g_frameDib.reset();
    });
    RunStep(errors, [] { g_gameFile.reset(); });
    RunStep(errors, [] { g_map.reset(); });
    // The game's joystick goes first, then the installed pointer, and last the device that pointer
    // referred to.
    RunStep(errors, [] {
        GameJoystick.reset();
        JoystickDevice::Install(nullptr);
        g_joystick.reset();
    });
    return errors;
}
