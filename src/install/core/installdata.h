// What install.ini says: the [INSTALL] values and the [FILES] entries.
//
// install.ini lies in the source folder (the folder the installer starts in,
// beside the disk folders DiskNN). Its name matches without regard to case,
// as every name the installer looks up does.
//
//   [INSTALL]
//   DIRECTORY=<proposed installation directory>   default "Application"
//   GROUP=<proposed program group>                default "Program Group"
//   TITLE=<the product's title>                   default "Program"
//   PROGRAM=<the program, relative to the directory>  default "program.exe"
//   [FILES]
//   <source name in its disk folder>= <disk>, <number>, <destination>
#pragma once

#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* InstallIniName = "install.ini";

// Texts longer than these are refused when the user confirms the options;
// they are never cut.
inline constexpr std::size_t MaxDirectoryLength = 4095;
inline constexpr std::size_t MaxGroupLength = 254;
// The read-me shows at most this many bytes of install.txt.
inline constexpr std::size_t MaxReadMeSize = 64 * 1024;

struct InstallData {
    std::string title;
    std::string program;
    std::string group;      // replaced by the options dialog
    std::string directory;  // replaced by the options dialog, without a trailing separator
    uint32_t iniSize = 0;   // the size of install.ini, set by the window
    std::string source;     // the source folder

    // Reads the [INSTALL] values of install.ini in the source folder (the
    // defaults for what is missing). A leading "~" of DIRECTORY stands for
    // the home directory.
    explicit InstallData(std::string sourceFolder = ".");

    // The host path of install.ini in the source folder.
    std::string IniPath() const;
};

// Checks install.ini in the source folder before anything else reads it and
// returns its size. Raises xmsg "Can't find INSTALL.INI" when it is not
// there, and a message naming the reason when it is empty, too large or
// cannot be read.
uint32_t CheckInstallIni(const std::string& sourceFolder);

// One [FILES] entry.
struct LZFile {
    std::string name;         // source name in its disk folder (the key)
    std::string destination;  // relative to the installation directory
    uint32_t number = 0;      // the value's second number, kept but not used
    uint16_t disk = 0;
};

// By disk, then by name.
bool operator<(const LZFile& a, const LZFile& b);

// Reads a [FILES] value " <disk>, <number>, <destination>" (blanks around
// the numbers allowed, the destination one word). Names that leave their
// folder (absolute, a drive, "..") are refused. Returns nothing and sets why
// when the entry is unusable.
std::optional<LZFile> ParseFileEntry(const std::string& key, const std::string& value, std::string& why);

// The text of the read-me: install.txt of the source folder as it stands
// (at most MaxReadMeSize bytes, then a note that the rest is not shown), or
// the built-in text when the file cannot be opened.
std::string ReadMeText(const std::string& sourceFolder);

// Takes the options as the user typed them: one trailing separator is
// removed from the directory, a leading "~" stands for the home directory.
// Returns an empty text, or the reason the options cannot be used (too long,
// a control character, no directory).
std::string ApplyOptions(InstallData& data, const std::string& directory, const std::string& group);

// "~" or "~/..." with the home directory put in; anything else as it is.
std::string ExpandHome(const std::string& path);
