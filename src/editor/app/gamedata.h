// The program-wide game objects the editor builds once at start-up and frees
// at exit: the settings, the sound configuration, the display palettes, the
// frame's presentation and the one map.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/displaypalette.h"

class GameMap;
class GameFile;
class QtFrameSink;

// Entries 0..9 and 246..255 the fixed system colours, 10..245 the game
// palette's colours 10..245. The picture converter writes BMP colour tables
// from it.
extern std::array<PaletteEntry, 256> PaletteEntries;
// All 256 entries as 0xAARRGGBB: what windows that show game pixels paint with.
extern std::array<uint32_t, 256> ScreenPalette;
// The 236 entries 10..245 only (index i is game colour i + 10): what the
// picture converter matches colours against.
extern std::array<uint32_t, DisplayPalette::GameColours> GameColourPalette;

// The frame's presentation: the frame buffer is shown through it.
QtFrameSink& FrameDib();
// The one map, created by InitGameData and kept until FreeGameData.
GameMap& TheGameMap();
bool HaveGameMap();
// The game list of Run Game, created on first use.
GameFile& TheGameFile();
bool HaveGameFile();

// Builds every object above in the order the engine needs them; a missing
// ini file or an unreadable palette, font or default picture raises the
// reader's message exception and the program does not start.
void InitGameData();
// Rebuilds the display palettes from the active game palette.
void BuildDisplayPalettes();

// Writes the settings and the sound configuration back and frees everything
// InitGameData made. Each step runs even when one before it failed; the
// texts of the failures are returned (empty when all went well).
std::vector<std::string> FreeGameData();
