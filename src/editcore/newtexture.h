// The picture converter's front end without a window: converting every BMP
// that matches a pattern into pictures of the destination's kind, and naming
// the frames of sequence pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/pictures/texture.h"

// The new-texture dialog's transfer record: texts as typed.
struct NewTextureData {
    bool makeBackup = true;
    std::string source;       // a path or a pattern with "*" and "?"
    std::string destination;  // relative to the textures directory; may hold one "*"
    std::string accuracy, blue, green, red;
};

// What the converter asks of its window while it runs. Any may be empty.
struct ConvertHooks {
    std::function<void(const std::string&)> caption;
    std::function<void(bool)> busy;  // the wait cursor on or off
    // Builds a sequence picture of the kind (8, 0x20 or 0x40) from its first
    // frame's name (asking the user); none when the user gave up.
    std::function<std::unique_ptr<Texture>(TextureKind kind, const std::string& firstFrame)> makeSequence;
};

// The picture a BMP converter makes for the first of image, wall sprite, sky
// image, pixmap and sprite in kind; none for other kinds or when the
// converter gives none. Raises the BMP reader's panics.
std::unique_ptr<Texture> BmpToTexture(const std::string& bmpPath, TextureKind kind);

// The files of a folder whose names match pattern ("*" and "?", letters
// without regard to case), sorted by name. folder empty: the current one.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern);

// Converts every file matching data.source into data.destination (under the
// textures directory), stores the key colour and tolerance for the
// converters, and returns the name of the last picture written relative to
// the textures directory (empty when nothing was written). Failures are told
// through ShowPrompt and end the run; files already written stay.
std::string ConvertBitmaps(const NewTextureData& data, const ConvertHooks& hooks);

// The frame names of a sequence from its first frame's name: for kinds 8 and
// 0x20, frame i adds i to the fifth character from the end (the last before a
// four-character extension); for 0x40, view v (0..4) adds v to the sixth
// and frame f adds f to the fifth, view by view. None when the count is not
// 1..127 or the name is too short to hold the counters.
std::optional<std::vector<std::string>> AnimFrameNames(TextureKind kind, const std::string& first, int count);
inline constexpr int MaxAnimFrames = 127;
