/*
 * Turns the game's ini file into globals and loaded assets. Reading resolves the ini to a full
 * path, copies file names, directories and numbers into globals, and only then runs the palette,
 * font and default-picture loaders, which work from those values. Writing takes the same path
 * lookup but hands the file to the joystick alone. A missing file becomes an xmsg carrying the
 * name that was asked for.
 */
#include "engine/game/gameini.h"

#include <filesystem>
#include <system_error>

#include "engine/game/display.h"
#include "engine/game/joystick.h"
#include "engine/pictures/txload.h"
#include "foundation/except.h"
#include "foundation/font.h"
#include "foundation/ini.h"
#include "foundation/stream.h"
#include "platform/paths.h"

std::string FontFileName = "game.fon";
std::string PaletteFileName = "game.pal";
std::string MapsDirectory;
int32_t JoystickSwitch = 1;
Palette GamePalette;

namespace fs = std::filesystem;

namespace {

// Values are read whole: no key is cut at a fixed length.
std::string ReadString(const std::string& ini, const char* section, const char* key, const char* def) {
    constexpr int Size = 4096;
    char buffer[Size];
    ProfileGetString(ini.c_str(), section, key, def, buffer, Size);
    return buffer;
}

std::string RequireIni(const std::string& name) {
    std::string path = GameIniPath(name);
    if (path.empty()) throw xmsg("Can't open " + name);
    return path;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string NormalisedDirectory(const std::string& dir) {
    // An empty value must stay empty: a lone backslash would turn "no prefix" into a root
    // directory.
    if (dir.empty()) return dir;
    std::string out = dir;
    while (out.size() > 1 && IsSeparator(out.back()) && IsSeparator(out[out.size() - 2])) out.pop_back();
    // One separator at most is left at the end here, so "maps//" has become "maps/" and now turns
    // into "maps\"; separators inside the path are kept as they are.
    if (IsSeparator(out.back()))
        out.back() = '\\';
    else
        out += '\\';
    return out;
}

std::string GameIniPath(const std::string& name) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // The error_code overloads report failure without throwing, so every failure here ends as an
    // empty path.
    if (ec || name.empty()) return {};
    const fs::path path = cwd / Paths::Resolve(name);
    if (!fs::is_regular_file(path, ec)) return {};
    return path.string();
}

void ReadGameIni(const std::string& name) {
    const std::string ini = RequireIni(name);
    const char* f = ini.c_str();
    ReadString(ini, "FILES", "GAMEFILE", "game.gfi");  // read, not used
    ReadString(ini, "FILES", "LOGO", "game.lgo");      // read, not used
    FontFileName = ReadString(ini, "FILES", "FONT", "game.fon");
    PaletteFileName = ReadString(ini, "FILES", "PALETTE", "game.pal");
    ShadeMapFileName = ReadString(ini, "FILES", "SHADEMAP", "shade.map");
    MapsDirectory = ReadString(ini, "MAPS", "DIRECTORY", "");
    DepthShift = ProfileGetInt(f, "MAPS", "DEPTHSHIFT", 23, 10, 25);
    TexturesDirectory = NormalisedDirectory(ReadString(ini, "TEXTURES", "DIRECTORY", ""));
    const std::string defaultTexture = ReadString(ini, "TEXTURES", "DEFAULT", "");
    const std::string defaultSprite = ReadString(ini, "SPRITES", "DEFAULT", "");
    Detail = ProfileGetInt(f, "SCREEN", "DETAIL", 0, 0, 3);
    ProfileGetInt(f, "SCREEN", "RESOLUTION", 0, 0, 2);  // read, not used
    ProfileGetInt(f, "SCREEN", "INTERLACE", 0, 0, 1);   // read, not used
    JoystickSwitch = ProfileGetInt(f, "CONTROLS", "JOYSTICK", 1, 0, 1);
    if (GameJoystick) {
        GameJoystick->LoadSettings(ini);
        // The switch can only turn the stick off; at 1 it leaves the result of the detection as it
        // was.
        if (!JoystickSwitch) GameJoystick->enabled = 0;
    }
    LoadGamePalette(PaletteFileName);
    LoadFont(FontFileName);
    LoadDefaultPictures(defaultTexture, defaultSprite);
}

void WriteGameIni(const std::string& name) {
    // The ini is looked up before the joystick is tested, so a missing file raises even when there
    // is nothing to write.
    const std::string ini = RequireIni(name);
    if (GameJoystick && !GameJoystick->SaveSettings(ini)) throw xmsg("Can't write " + name);
}

void LoadGamePalette(const std::string& name) {
    ibstream in;
    if (!in.Open(Paths::Resolve(name))) throw xmsg("Can't open " + name);
    in >> GamePalette;
}
