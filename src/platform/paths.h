// The one place where the system's names become Linux paths.
//
// Names in files, ini keys and code are Windows-style: backslashes, any case
// ("SOUND\\Pistol.WAV", a textures directory ending in "\\"). Here a backslash
// becomes a slash and every component is matched case-insensitively against
// what is on disk, so such names reach the files whatever case they have here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Paths {

// Backslashes to slashes, nothing else.
std::string Slashes(std::string_view name);

// Resolves a name the program itself chooses (relative to the current
// directory unless absolute). Components that exist are matched without
// regard to case (an exact match wins); the first component that does not
// exist and all after it are kept as written, so the result can be created.
std::string Resolve(std::string_view name);

// True when a name from a file stays inside its base directory: not absolute,
// no drive letter, no ".." component.
bool IsConfined(std::string_view name);

// Resolves a name that comes from a file (maps, game lists, sequences, sound
// configuration) under base only. Returns nothing for names that escape the
// base (see IsConfined) and for anything that is not an existing regular file.
std::optional<std::string> ResolveUnder(std::string_view base, std::string_view name);

// Joins a directory (with or without a trailing separator, either kind) and a name.
std::string Join(std::string_view dir, std::string_view name);

}  // namespace Paths
