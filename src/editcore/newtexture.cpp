/*
 * Converts a batch of source pictures into texture files and derives the frame names of sequence
 * pictures. ConvertBitmaps checks the destination and source types, lists the files through
 * MatchingFiles, then for each one builds a picture or bitmap, renames an existing destination if
 * a backup is wanted, and saves. BmpToTexture picks the converter by kind; the key colour and
 * tolerance reach the converters through globals, so they must be stored before the first
 * conversion. A failure shows a prompt and ends the run.
 */
#include "editcore/newtexture.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "editcore/bmpconv.h"
#include "editcore/texfiles.h"
#include "engine/pictures/image.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "foundation/except.h"
#include "foundation/stream.h"
#include "platform/paths.h"
#include "platform/prompt.h"

namespace fs = std::filesystem;

std::unique_ptr<Texture> BmpToTexture(const std::string& bmpPath, TextureKind kind) {
    if (kind & TxKind::Image) return BmpToImage(bmpPath);
    if (kind & TxKind::WallSprite) return BmpToWallSprite(bmpPath);
    if (kind & TxKind::SkyImage) return BmpToSkyImage(bmpPath);
    if (kind & TxKind::PixMap) return BmpToPixMap(bmpPath);
    if (kind & TxKind::Sprite) return BmpToSprite(bmpPath);
    return nullptr;
}

namespace {

bool GlobMatch(const char* p, const char* s) {
    // Iterative "*" matching with one backtrack point: linear in practice and
    // never recursive, whatever the pattern.
    const char* star = nullptr;
    // Where the text matched by the last star currently ends. On a mismatch the star swallows one
    // more character and the pattern restarts just after it. With "a*c" against "abc", c fails on
    // b, resume moves on to c, and the match succeeds.
    const char* resume = nullptr;
    while (*s) {
        // A star in the pattern is kept out of the literal comparison, so it stays a wildcard even
        // where the file name itself holds a star. The casts are needed because tolower is
        // undefined for negative char values.
        if (*p == '?' || (*p && *p != '*' && std::tolower(static_cast<unsigned char>(*p)) ==
                                                 std::tolower(static_cast<unsigned char>(*s)))) {
            ++p;
            ++s;
        } else if (*p == '*') {
            star = p++;
            resume = s;
        } else if (star) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    // Pattern left over here needs characters the text no longer has, so "ab?" does not match
    // "ab".
    return *p == 0;
}

// Empty or non-numeric text gives 0, and parsing stops at the first other character, so "12abc"
// gives 12.
int Decimal(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && strncasecmp(s.c_str(), prefix.c_str(), prefix.size()) == 0;
}

void Tell(const std::string& text) { ShowPrompt(text, "", PromptButtons::Ok, PromptIcon::None); }

// The wait cursor while it lives; the caption "New Texture" when it ends.
struct RunGuard {
    // A reference, so the hooks must outlive the guard.
    const ConvertHooks& h;
    explicit RunGuard(const ConvertHooks& hooks) : h(hooks) {
        if (h.busy) h.busy(true);
    }
    // Runs on the early returns of the conversion loop too, so the wait cursor cannot outlast a
    // failed run.
    ~RunGuard() {
        if (h.busy) h.busy(false);
        if (h.caption) h.caption("New Texture");
    }
};

}  // namespace

std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(Paths::Resolve(folder));
    // The error_code overloads keep a missing or unreadable folder from throwing; the caller gets
    // an empty list instead.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (GlobMatch(pattern.c_str(), name.c_str())) out.push_back(name);
    }
    // Directory order is unspecified. Sorting makes the conversion order repeatable, and with it
    // the last name that ConvertBitmaps returns.
    std::sort(out.begin(), out.end());
    return out;
}

std::string ConvertBitmaps(const NewTextureData& data, const ConvertHooks& hooks) {
    // Stored ahead of the checks, so these globals change even when the run is then refused.
    BitmapKeyTolerance = Decimal(data.accuracy);
    // The cast keeps the low 8 bits instead of saturating: 300 becomes 44.
    BitmapKeyColor.red = static_cast<uint8_t>(Decimal(data.red));
    BitmapKeyColor.green = static_cast<uint8_t>(Decimal(data.green));
    BitmapKeyColor.blue = static_cast<uint8_t>(Decimal(data.blue));
    std::string result;

    const std::string& dest = data.destination;
    const size_t destDot = dest.rfind('.');
    if (destDot == std::string::npos) {
        Tell("You must supply a destination type !");
        return result;
    }
    const std::string destExt = dest.substr(destDot + 1);

    std::string firstFrame = data.source;
    if (StartsWithNoCase(firstFrame, TexturesDirectory))
        firstFrame.erase(0, TexturesDirectory.size());
    else if (std::optional<std::string> rel = TexturesRelative(data.source))
        firstFrame = *rel;  // a path the file dialog gave
    std::replace(firstFrame.begin(), firstFrame.end(), '/', '\\');
    const size_t lastSep = data.source.find_last_of("\\/");
    // The folder keeps its trailing separator, so folder + name below forms a path without adding
    // one.
    const std::string folder = lastSep == std::string::npos ? std::string() : data.source.substr(0, lastSep + 1);
    const std::string pattern = lastSep == std::string::npos ? data.source : data.source.substr(lastSep + 1);

    const TextureKind srcKind = TextureKindFromName(data.source);
    if (srcKind != TxKind::Bmp && srcKind != TxKind::Sprite && srcKind != TxKind::Image) {
        Tell("Not a valid extension !");
        return result;
    }
    const TextureKind destKind = TextureKindFromName(dest);

    const std::vector<std::string> files = MatchingFiles(folder, pattern);
    if (files.empty()) {
        Tell("Can't open file!\nCheck source name");
        return result;
    }

    // Created only after the checks, so a refused run leaves the cursor and caption alone.
    RunGuard guard(hooks);
    auto caption = [&](const std::string& t) {
        if (hooks.caption) hooks.caption(t);
    };
    // A sequence is built from one named first frame, so a source with a star never reaches
    // makeSequence.
    const bool sequenceSource = firstFrame.find('*') == std::string::npos;
    for (const std::string& name : files) {
        const std::string srcPath = Paths::Resolve(folder + name);
        caption("Converting: " + name);
        std::unique_ptr<Texture> picture;
        std::unique_ptr<BitMap> bitmap;
        try {
            if (srcKind == TxKind::Bmp && (destKind & 0x417)) {
                picture = BmpToTexture(srcPath, destKind);
            } else if (srcKind == TxKind::Bmp && destKind == TxKind::Bmp) {
                bitmap = BmpToGameBitMap(srcPath);
            } else if (hooks.makeSequence && sequenceSource) {
                if (srcKind == TxKind::Sprite && strcasecmp(destExt.c_str(), "and") == 0)
                    picture = hooks.makeSequence(TxKind::SpriteSeq, firstFrame);
                else if (srcKind == TxKind::Sprite && strcasecmp(destExt.c_str(), "anm") == 0)
                    picture = hooks.makeSequence(TxKind::Sprite3D, firstFrame);
                else if (srcKind == TxKind::Image && strcasecmp(destExt.c_str(), "ims") == 0)
                    picture = hooks.makeSequence(TxKind::ImageSeq, firstFrame);
            }
        } catch (const std::exception& e) {
            Tell(e.what());
            return result;
        }
        // Reached when no branch above fits the two kinds, and also when a converter or
        // makeSequence returns nothing. The wait cursor goes off before the prompt, and the guard
        // turns it off again on return, so the busy hook must accept a repeated false.
        if (!picture && !bitmap) {
            if (hooks.busy) hooks.busy(false);
            Tell("Can't translate!\nCheck source name and type");
            return result;
        }
        caption("Done");

        std::string relative;
        const size_t star = dest.find('*');
        if (star == std::string::npos) {
            relative = dest;
        } else {
            // With a star, only the destination's text before it and its extension are used:
            // "sub\*.ims" and the source file "door.bmp" give "sub\door.ims".
            std::string file = name;
            const size_t dot = file.rfind('.');
            file = dot == std::string::npos ? file + "." + destExt : file.substr(0, dot + 1) + destExt;
            relative = dest.substr(0, star) + file;
        }
        const std::string destPath = Paths::Resolve(Paths::Join(TexturesDirectory, relative));
        // The name is known up front only without a "*".
        caption("Saving: " + (star == std::string::npos ? dest : result));

        std::error_code ec;
        if (data.makeBackup && fs::is_regular_file(destPath, ec)) {
            std::string backup = destPath;
            // The backup differs in its last character only: "door.bmp" is kept as "door.bm$".
            backup.back() = '$';
            fs::rename(destPath, backup, ec);  // replaces an older backup
        }
        obstream os;
        try {
            if (picture)
                os << *picture;
            else
                os << *bitmap;
        } catch (const std::exception& e) {
            Tell(e.what());
            return result;
        }
        if (!os.SaveTo(destPath)) {
            if (hooks.busy) hooks.busy(false);
            Tell("Can't open file!\nCheck destination name");
            return result;
        }
        // Set only after a successful save. A later failure returns this name, so a non-empty
        // result does not prove that the whole batch was converted.
        result = relative;
    }
    return result;
}

std::optional<std::vector<std::string>> AnimFrameNames(TextureKind kind, const std::string& first, int count) {
    if (count < 1 || count > MaxAnimFrames) return std::nullopt;
    const bool views = kind == TxKind::Sprite3D;
    // The view counter sits one place before the frame counter, so it needs a sixth character;
    // with five, frameAt - 1 would wrap below zero.
    if (first.size() < (views ? 6u : 5u)) return std::nullopt;
    std::vector<std::string> out;
    const size_t frameAt = first.size() - 5;
    // Raises the character code without any carry, so frame 10 counted from '0' is ':' and not a
    // second digit. From "walka0.bmp", frame 2 is "walka2.bmp", and view 1 with frame 2 is
    // "walkb2.bmp".
    auto bump = [](char c, int by) { return static_cast<char>(static_cast<unsigned char>(c) + by); };
    if (!views) {
        for (int i = 0; i < count; ++i) {
            std::string n = first;
            n[frameAt] = bump(n[frameAt], i);
            out.push_back(n);
        }
    } else {
        // The name for view v and frame f ends up at index v * count + f.
        for (int v = 0; v < 5; ++v)
            for (int f = 0; f < count; ++f) {
                std::string n = first;
                n[frameAt - 1] = bump(n[frameAt - 1], v);
                n[frameAt] = bump(n[frameAt], f);
                out.push_back(n);
            }
    }
    return out;
}
