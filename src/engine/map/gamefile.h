// The game list: a plain-text file (.GAM) naming the map files of a game, to
// be played one after another.
//
// Names are separated by white space and are relative to the folder "maps\"
// under the current directory; each is held as "maps\" followed by the name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/vector.h"

class GameFile : public IVector<std::string> {
public:
    // Longest name a list may hold, without the "maps\" prefix.
    static constexpr size_t MaxName = 250;

    // Empty list, room for 5 names, growth 1; cursor 0.
    GameFile() : IVector<std::string>(5, 1) {}
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;

    // Replaces the list with the names of the file at path, cursor 0. A file
    // that cannot be opened gives an empty list. Names longer than MaxName
    // and names that would leave "maps\" (absolute, a drive, "..") are left
    // out and counted in Refused().
    void Load(const std::string& path);

    void Rewind() { cursor = 0; }
    // The name at the cursor ("maps\NAME"), or none past the end.
    const std::string* Current() const { return cursor < Count() ? (*this)[cursor] : nullptr; }
    // Cursor + 1 (it stops one past the end), then Current().
    const std::string* Next();
    // The file of the current name: resolved under "maps" case-insensitively,
    // or none when there is no current name or no such file.
    std::optional<std::string> CurrentPath() const;

    uint32_t Refused() const { return refused_; }

    uint32_t cursor = 0;

private:
    uint32_t refused_ = 0;
};
