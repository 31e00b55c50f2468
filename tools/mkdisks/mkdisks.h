// The distribution disks: folders Disk01, Disk02, ... that hold the product's
// files (compressed where that makes them smaller), and beside them
// install.ini, the read-me install.txt, the backdrop install.lgo and the
// installer itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdisks {

struct Program {
    std::string path;         // the built file
    std::string destination;  // its name in the installation directory
};

struct Options {
    std::string data;                // the default data set
    std::string out;                 // where the disks go
    std::string installer;           // the built installer, copied beside the disks (none: left out)
    std::vector<Program> programs;   // the product's programs and libraries, on the first disks
    std::string program = "WRovik";  // PROGRAM: the one the menu item starts
    uint64_t capacity = 1457664;     // bytes per disk; a larger file gets a disk of its own
};

struct DiskFile {
    std::string source;       // name on its disk, backslashes
    std::string destination;  // name in the installation directory, backslashes
    uint16_t disk = 0;
    uint64_t size = 0;        // bytes on the disk
    uint64_t expanded = 0;    // bytes installed
    bool compressed = false;
};

// Writes the disks; raises xmsg with the path and reason on a failure or a
// name that two files would share. Returns what went on which disk.
std::vector<DiskFile> MakeDisks(const Options& options);

// Where a file of the data set is installed (names relative to the data set,
// with slashes): the font, palette and shade map under the names the
// installed settings file gives them, the maps and textures folders as
// "Maps" and "Textures", everything else as it is. The data set's own
// settings file is not installed (the installer writes one); it gives "".
std::string InstalledName(const std::string& dataName);

}  // namespace mkdisks
