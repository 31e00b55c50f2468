// The default data set, made from code: every writer takes the output
// directory and writes its files under it, the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stream.h"

namespace datakit {

// The file names the data set uses; the ini names them so the program finds them.
inline constexpr const char* IniFile = "WRovik.ini";
inline constexpr const char* FontFile = "game.fon";
inline constexpr const char* PaletteFile = "game.pal";
inline constexpr const char* ShadeMapFile = "shade.map";
inline constexpr const char* LogoFile = "WRovik.bmp";
inline constexpr const char* MapsDir = "maps\\";
inline constexpr const char* TexturesDir = "textures\\";
inline constexpr const char* DefaultTextureFile = "default.img";
inline constexpr const char* DefaultSpriteFile = "default.spt";
inline constexpr const char* MusicFile = "music\\default.mus";
inline constexpr const char* MidiFile = "music\\default.mid";

// The output directory; names inside it use backslashes as the program's
// files do.
class Output {
public:
    explicit Output(std::string dir);
    // The host path of a name under the directory; its folders are made.
    std::string PathOf(std::string_view name) const;
    // Writes bytes to the name (through a temporary file and rename); raises
    // xmsg "Can't create <path>" on failure.
    void Save(std::string_view name, const obstream& os) const;
    void Save(std::string_view name, const std::vector<uint8_t>& bytes) const;
    void Save(std::string_view name, std::string_view text) const;
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_;
};

// One writer per kind of file.
void WriteIni(const Output& out);
void WritePalette(const Output& out);
void WriteFont(const Output& out);
void WritePictures(const Output& out);
void WriteSounds(const Output& out);
void WriteMusic(const Output& out);
// The editor's help pages: help\<context>.html, index.html and usinghelp.html.
void WriteHelp(const Output& out);
// The context numbers that have a page.
std::vector<int> HelpContexts();
// The default song as a Standard MIDI File image.
std::vector<uint8_t> DefaultSongMidi();

// Everything above, in order.
void WriteDataSet(const Output& out);

}  // namespace datakit
