// SEAM: the game settings file until the game's own reader (ReadGameIni /
// WriteGameIni of the game-input work) is in the engine.
//
// Reads WRovik.ini from the current directory the way the game does (a
// missing file is "Can't open WRovik.ini") and loads the game palette, the
// font and the two default pictures it names. Replace the two calls in
// gamedata.cpp with ReadGameIni / WriteGameIni when those land, and delete
// this file with its settings.
#pragma once

#include <string>

namespace IniSeam {

// MAPS DIRECTORY of the ini: where the map and game file dialogs start.
extern std::string MapsDirectory;

void ReadGameIni(const char* fileName);
// The file must still exist (the joystick section is the game's to write).
void WriteGameIni(const char* fileName);

}  // namespace IniSeam
