// WRovik.ini: every section and key the program reads, with its value for this
// data set. Written as the installer writes it: sections in a fixed order,
// CR LF line ends, one empty line between sections.
#include "datakit.h"

namespace datakit {

namespace {

struct Key {
    const char* name;
    std::string value;
};
struct Section {
    const char* name;
    std::vector<Key> keys;
};

std::vector<Section> IniSections() {
    return {
        {"FILES",
         {{"GAMEFILE", "game.gfi"},
          {"LOGO", "game.lgo"},
          {"BMPLOGO", LogoFile},
          {"FONT", FontFile},
          {"PALETTE", PaletteFile},
          {"SHADEMAP", ShadeMapFile}}},
        {"MAPS", {{"DIRECTORY", MapsDir}, {"DEPTHSHIFT", "22"}}},
        {"TEXTURES", {{"DIRECTORY", TexturesDir}, {"DEFAULT", DefaultTextureFile}}},
        {"SPRITES", {{"DEFAULT", DefaultSpriteFile}}},
        {"SCREEN", {{"DETAIL", "0"}, {"RESOLUTION", "0"}, {"INTERLACE", "OFF"}}},
        {"CONTROLS", {{"JOYSTICK", "ON"}}},
        // The joystick's settings in the order the program writes them back.
        {"JOYSTICK",
         {{"MAXPOS", "8"},     {"CENTERSIZE", "100"}, {"PROGRESSIVE", "1"}, {"XFILTER", "1"},
          {"YFILTER", "1"},    {"TFILTER", "1"},      {"XDIR", "1"},        {"YDIR", "1"},
          {"XSCALE", "0"},     {"YSCALE", "0"},       {"LSCALE", "0"},      {"RSCALE", "0"},
          {"FSCALE", "0"},     {"BSCALE", "0"},       {"LTHRES", "0"},      {"RTHRES", "0"},
          {"FTHRES", "0"},     {"BTHRES", "0"}}},
    };
}

}  // namespace

void WriteIni(const Output& out) {
    std::string text;
    bool first = true;
    for (const Section& s : IniSections()) {
        if (!first) text += "\r\n";
        first = false;
        text += "[";
        text += s.name;
        text += "]\r\n";
        for (const Key& k : s.keys) {
            text += k.name;
            text += "=";
            text += k.value;
            text += "\r\n";
        }
    }
    out.Save(IniFile, text);
}

}  // namespace datakit
