// The game's settings file, WRovik.ini: read once at start-up, and at exit
// only the JOYSTICK section is written back.
//
// Keys read (integers accept ON/TRUE/YES and OFF/FALSE/NO and are clamped):
//   FILES     GAMEFILE, LOGO (not used), FONT "game.fon", PALETTE "game.pal",
//             SHADEMAP "shade.map"
//   MAPS      DIRECTORY, DEPTHSHIFT 23 (10..25)
//   TEXTURES  DIRECTORY (a prefix; always ends in one backslash unless
//             empty), DEFAULT
//   SPRITES   DEFAULT
//   SCREEN    DETAIL 0 (0..3), RESOLUTION and INTERLACE (not used)
//   CONTROLS  JOYSTICK 1 (0..1; 0 switches the joystick off)
//   JOYSTICK  the joystick's settings (engine/game/joystick.h)
// The start-up logo reads FILES BMPLOGO by itself.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/palette.h"

// Settings from the ini. The others live with the code that reads them:
// ShadeMapFileName (foundation/palette.h), DepthShift and Detail
// (render/rendervars.h), TexturesDirectory (pictures/txload.h).
extern std::string FontFileName;
extern std::string PaletteFileName;
extern std::string MapsDirectory;
extern int32_t JoystickSwitch;

// The game's palette with its shade map, loaded by LoadGamePalette.
extern Palette GamePalette;

// The file the game's ini name stands for: in the current directory, its
// name matched without regard to case (so "WRovik.Ini" is "WRovik.ini").
// Empty when there is no such regular file.
std::string GameIniPath(const std::string& name);

// Reads the settings above from the ini in the current directory, then the
// joystick's settings and switch, then loads the game palette, the font and
// the default sprite and texture. A missing ini raises xmsg "Can't open "
// and the name; the loaders raise their own errors.
void ReadGameIni(const std::string& name);

// Writes the joystick's settings back into the ini, leaving everything else
// in the file as it was. A missing ini raises xmsg "Can't open " and the
// name.
void WriteGameIni(const std::string& name);

// Reads one Palette record from the file into GamePalette; a file that
// cannot be opened raises xmsg "Can't open " and the name.
void LoadGamePalette(const std::string& name);

// The textures directory as the program uses it: "" stays "", anything else
// ends in exactly one backslash ("textures", "textures/" and "textures\\\\"
// all give "textures\\").
std::string NormalisedDirectory(const std::string& dir);
