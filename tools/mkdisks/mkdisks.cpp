/*
 * Packs programs and a data set into numbered disk folders and writes the install.ini that lists
 * them. MakeDisks gathers the programs and the data files into one ordered list, then for each
 * item reads, compresses, names, checks, places and writes it, in that order. InstalledName
 * decides where a data file ends up, and an empty answer drops it from the list. The index is
 * built only after the last file is placed, from the same records that are returned to the caller.
 * Failures in the local Read and Write helpers surface as xmsg, so a run that stops midway leaves
 * the disks written so far without a new install.ini.
 */
#include "mkdisks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "foundation/except.h"
#include "install/core/diskio.h"
#include "install/core/lz.h"

namespace fs = std::filesystem;

namespace mkdisks {

namespace {

// Folds ASCII letters only and ignores the locale, so bytes of UTF-8 names pass unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Backslashes(std::string s) {
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

struct Item {
    std::string path;         // host file
    std::string dataName;     // name the disk file is made from (slashes)
    std::string destination;  // backslashes
};

// An empty string from ReadFile means success; otherwise it is the reason. The file's permissions
// come back through mode.
std::vector<uint8_t> Read(const std::string& path, mode_t& mode) {
    std::vector<uint8_t> bytes;
    if (std::string why = DiskIo::ReadFile(path, bytes, &mode); !why.empty())
        throw xmsg("Can't read " + path + ": " + why);
    return bytes;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
    std::error_code ec;
    // The error code is not looked at here: if the folder is missing, WriteFile fails next and
    // gives the reason.
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (std::string why = DiskIo::WriteFile(path, bytes, mode); !why.empty())
        throw xmsg("Can't create " + path + ": " + why);
}

void Write(const std::string& path, const std::string& text, mode_t mode) {
    Write(path, std::vector<uint8_t>(text.begin(), text.end()), mode);
}

// Whether an entry reads back as it was written: the source is a key (no
// '=', not starting like a comment or a section) and the destination one
// word, neither with blanks or control characters.
bool Writable(const std::string& source, const std::string& destination) {
    // The bytes are taken as unsigned, since a signed char would make those from 0x80 up negative
    // and so reject them as blanks.
    for (const std::string* s : {&source, &destination})
        for (unsigned char c : *s)
            if (c <= ' ' || c == 0x7F) return false;
    return !source.empty() && source.find('=') == std::string::npos && source[0] != ';' && source[0] != '[';
}

const char* ReadMe =
    "Wendrovik - the 3D Game Editor\r\n"
    "\r\n"
    "Draw maps of walls, rooms and things, compile them and play them at\r\n"
    "once in the game window. Two demo maps come with the program.\r\n"
    "\r\n"
    "Install copies the program and its data into the directory below and\r\n"
    "writes its settings file WRovik.ini there. The menu group gets an entry\r\n"
    "that starts the program in that directory.\r\n";

}  // namespace

std::string InstalledName(const std::string& dataName) {
    // The whole relative name is compared, so the special cases apply only at the top of the data
    // set: "game.pal" is renamed, "old/game.pal" is not.
    const std::string lower = Lower(dataName);
    if (lower == "wrovik.ini") return "";
    if (lower == "game.fon") return "Maps\\8x8Thin.fon";
    if (lower == "game.pal") return "Maps\\WRovik.pal";
    if (lower == "shade.map") return "Maps\\Shade.pal";
    std::string name = Backslashes(dataName);
    for (const char* folder : {"Maps", "Textures"}) {
        // The prefix includes the backslash, so "mapset\a" is not taken for the maps folder. The
        // substr keeps that backslash: "maps\demo.map" has a prefix of 5, the rest from 4 is
        // "\demo.map", and the result is "Maps\demo.map".
        const std::string prefix = Lower(folder) + "\\";
        if (Lower(name).rfind(prefix, 0) == 0) return folder + name.substr(prefix.size() - 1);
    }
    return name;
}

std::vector<DiskFile> MakeDisks(const Options& o) {
    std::vector<Item> items;
    // Programs enter the list first, which puts them on the first disks.
    for (const Program& p : o.programs) items.push_back({p.path, p.destination, Backslashes(p.destination)});
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(o.data, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) names.push_back(fs::relative(it->path(), o.data).generic_string());
    if (ec) throw xmsg("Can't read the data set " + o.data + ": " + ec.message());
    // Directory order is unspecified; sorting gives the same disk layout for the same data set.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        if (std::string dest = InstalledName(n); !dest.empty())
            items.push_back({(fs::path(o.data) / n).string(), n, dest});

    // Old disks go; nothing else in the folder is touched.
    fs::create_directories(o.out, ec);
    for (fs::directory_iterator it(o.out, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (it->is_directory() && Lower(n).rfind("disk", 0) == 0) fs::remove_all(it->path(), ec);
    }

    std::vector<DiskFile> files;
    std::set<std::string> sources, destinations;  // folded to lower case: names match without case
    uint16_t disk = 1;
    uint64_t used = 0;
    for (const Item& item : items) {
        mode_t mode = 0644;
        const std::vector<uint8_t> bytes = Read(item.path, mode);
        const std::string last = item.dataName.substr(item.dataName.find_last_of('/') + 1);
        std::vector<uint8_t> packed = Lz::Compress(bytes, Lz::Mode::Greedy, last.empty() ? 0 : last.back());
        DiskFile f;
        // A tie counts as no gain, so an empty file is stored as it is, under its plain name.
        f.compressed = packed.size() < bytes.size();
        f.source = Backslashes(f.compressed ? Lz::CompressedName(item.dataName) : item.dataName);
        f.destination = item.destination;
        f.expanded = bytes.size();
        f.size = f.compressed ? packed.size() : bytes.size();
        if (!Writable(f.source, f.destination))
            throw xmsg("install.ini can't name " + f.source + " for " + f.destination +
                       " (a blank, '=', or a leading ';' or '[')");
        // Checked on the final names, after any change by CompressedName, and before this file is
        // written, so one file can't overwrite another.
        if (!sources.insert(Lower(f.source)).second || !destinations.insert(Lower(f.destination)).second)
            throw xmsg("Two files of the disks would share the name " + f.source + " or " + f.destination);
        // Files are placed in list order and earlier disks are never filled up later. With the
        // default capacity, 1000000 bytes used and a file of 500000 make 1500000, over 1457664, so
        // the file opens the next disk. The test for used > 0 keeps a file larger than a disk from
        // leaving an empty one before it.
        if (used > 0 && used + f.size > o.capacity) {
            ++disk;
            used = 0;
        }
        used += f.size;
        f.disk = disk;
        char folder[16];
        std::snprintf(folder, sizeof folder, "Disk%2.2u", unsigned(disk));
        std::string name = f.source;
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::string host = (fs::path(o.out) / folder / name).string();
        // The disk file keeps the original's permissions, so programs stay
        // executable through the installation.
        Write(host, f.compressed ? packed : bytes, mode & 0777);
        files.push_back(f);
    }

    std::string ini = "[INSTALL]\r\n"
                      "DIRECTORY=~/Wendrovik\r\n"
                      "GROUP=Wendrovik\r\n"
                      "TITLE=3D Game Editor\r\n"
                      "PROGRAM=" + o.program + "\r\n"
                      "\r\n"
                      "[FILES]\r\n";
    // The second number is the installed size in KiB, for a reader's
    // information; the installer does not use it.
    for (const DiskFile& f : files)
        ini += f.source + "= " + std::to_string(f.disk) + ", " +
               std::to_string(std::min<uint64_t>(0xFFFF, (f.expanded + 1023) / 1024)) + ", " + f.destination +
               "\r\n";
    Write((fs::path(o.out) / "install.ini").string(), ini, 0644);
    Write((fs::path(o.out) / "install.txt").string(), std::string(ReadMe), 0644);
    for (const char* logo : {"WRovik.bmp"}) {
        mode_t mode = 0644;
        // The backdrop is optional, and is copied uncompressed from the data set.
        const fs::path from = fs::path(o.data) / logo;
        if (fs::exists(from)) Write((fs::path(o.out) / "install.lgo").string(), Read(from.string(), mode), 0644);
    }
    if (!o.installer.empty()) {
        mode_t mode = 0755;
        // The mode read from the installer is ignored; 0755 makes the copy executable whatever the
        // original had.
        Write((fs::path(o.out) / "install").string(), Read(o.installer, mode), 0755);
    }
    return files;
}

}  // namespace mkdisks
