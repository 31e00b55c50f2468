// The names of picture files as the editor's file dialogs handle them.
//
// Pictures are always named relative to the textures directory
// (TexturesDirectory, Windows-style, ending in a backslash). The file dialogs
// hand back Linux paths; CheckTextureName turns such a path into that relative
// name, or says why it cannot be one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Filter selector words: mode 0x1000 takes one preset by usage (0x80 wall
// textures, 0x40 floor and ceiling textures, 0x20 sprites; the last present
// wins), mode 0x2000 lists picture kinds one by one (TextureKind bits).
namespace TxFilter {
inline constexpr uint32_t ByUsage = 0x1000;
inline constexpr uint32_t ByKind = 0x2000;
inline constexpr uint32_t WallUse = 0x80;
inline constexpr uint32_t FloorUse = 0x40;
inline constexpr uint32_t SpriteUse = 0x20;
}  // namespace TxFilter

// The filter in the editor's form: "Image (*.IMG)|*.img|..." (a bar after
// every description and every pattern); empty with neither mode bit.
std::string BuildTextureFilter(uint32_t selector);

// The current directory, ending in "/".
std::string GetCurrentDir();

// The textures directory joined with name, split at its last separator:
// dir without the separator, file after it, ext after the file's last ".".
// Separators come out as "/".
struct SplitName {
    std::string dir, file, ext;
};
SplitName SplitPath(std::string_view name);

// The outcome of checking a chosen path: accepted with the picture's name
// relative to the textures directory (backslashes), or refused with the text
// to show (caption "ERROR", stop icon).
struct TextureNameCheck {
    bool ok = false;
    std::string name;
    std::string message;
};

// The path as a name relative to the textures directory (backslashes), when
// it lies inside; compared as canonical paths.
std::optional<std::string> TexturesRelative(std::string_view path);

// Checks a path chosen in a dialog against the filter: it needs a type, the
// type must be one of the filter's, and the file must lie inside the
// textures directory. Both are compared as canonical paths, so ".." or a
// link cannot lead out of the directory.
TextureNameCheck CheckTextureName(std::string_view path, std::string_view filter);

// Only the type checks of CheckTextureName: any directory will do. On success
// name is the path as given.
TextureNameCheck CheckTextureType(std::string_view path, std::string_view filter);
