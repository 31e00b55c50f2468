/*
 * Reads the game settings from the ini file into the engine's globals, then loads the palette,
 * font and default pictures they name. Both entry points go through RequireIni, so a missing file
 * raises an xmsg before any setting is touched. Each value has a default for a key that is absent.
 */
#include "editor/app/gameini_seam.h"

#include "engine/pictures/txload.h"
#include "engine/render/rendervars.h"
#include "foundation/except.h"
#include "foundation/font.h"
#include "foundation/ini.h"
#include "foundation/palette.h"
#include "foundation/stream.h"
#include "platform/paths.h"

namespace IniSeam {

std::string MapsDirectory;

namespace {
// A static object, so the palette outlives the ReadGameIni call that fills it, and a second read
// refills the same one.
Palette& GamePalette() {
    static Palette palette;
    return palette;
}

// The buffer has room for 255 characters and the terminating zero.
std::string Read(const std::string& file, const char* section, const char* key, const char* def) {
    char buffer[256] = {};
    ProfileGetString(file.c_str(), section, key, def, buffer, sizeof buffer);
    return buffer;
}

std::string RequireIni(const char* fileName) {
    const std::string path = ProfilePath(fileName, true);
    if (FindFile(path.c_str()) != 0) throw xmsg(std::string("Can't open ") + fileName);
    return path;
}
}  // namespace

void ReadGameIni(const char* fileName) {
    const std::string ini = RequireIni(fileName);
    const std::string font = Read(ini, "FILES", "FONT", "game.fon");
    const std::string palette = Read(ini, "FILES", "PALETTE", "game.pal");
    ShadeMapFileName = Read(ini, "FILES", "SHADEMAP", "shade.map");
    MapsDirectory = Read(ini, "MAPS", "DIRECTORY", "");
    DepthShift = ProfileGetInt(ini.c_str(), "MAPS", "DEPTHSHIFT", 23, 10, 25);
    std::string textures = Read(ini, "TEXTURES", "DIRECTORY", "");
    // Ends the directory with a separator so that a file name can be appended: "pics" becomes
    // "pics\", while "pics/" and an empty value stay as they are.
    if (!textures.empty() && textures.back() != '\\' && textures.back() != '/') textures += '\\';
    TexturesDirectory = textures;
    Detail = ProfileGetInt(ini.c_str(), "SCREEN", "DETAIL", 0, 0, 3);
    const std::string texture = Read(ini, "TEXTURES", "DEFAULT", "");
    const std::string sprite = Read(ini, "SPRITES", "DEFAULT", "");

    ibstream in;
    if (!in.Open(Paths::Resolve(palette))) throw xmsg("Can't open " + palette);
    in >> GamePalette();
    // Activated only after the colours have been read in.
    GamePalette().Activate();
    LoadFont(font);
    LoadDefaultPictures(texture, sprite);
}

void WriteGameIni(const char* fileName) { RequireIni(fileName); }

}  // namespace IniSeam
