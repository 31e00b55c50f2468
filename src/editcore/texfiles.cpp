/*
 * Builds the file-type filters for picture dialogs and turns a chosen path into a name below the
 * textures directory. CheckTextureName first runs CheckTextureType, which looks for the path's
 * extension among the filter's patterns, and then TexturesRelative, which compares whole paths. A
 * refusal comes back as a message in the result, not as an exception. The filter passed to the
 * checks has the same bar-separated form that BuildTextureFilter produces.
 */
#include "editcore/texfiles.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "engine/pictures/txload.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

// The usage mode is tested first and wins when both mode bits are set. The two modes must stay
// apart because they share bits: 0x40 is floor use in one and Sprite3D in the other. Selector
// 0x2003 lists Image and then Wall Sprite, in table order.
std::string BuildTextureFilter(uint32_t selector) {
    std::string f;
    if (selector & TxFilter::ByUsage) {
        if (selector & TxFilter::WallUse)
            f = "Image (*.IMG)|*.img|Wall Sprite (*.WSP)|*.wsp|Sky Image (*.SMG)|*.smg|ImageSeq (*.IMS)|*.ims|";
        if (selector & TxFilter::FloorUse) f = "Image (*.IMG)|*.img|Sky Image (*.SMG)|*.smg|";
        if (selector & TxFilter::SpriteUse) f = "Sprite (*.SPT)|*.spt|SpriteSeq (*.AND)|*.and|Sprite3D (*.ANM)|*.anm|";
    } else if (selector & TxFilter::ByKind) {
        static const struct {
            uint32_t bit;
            const char* text;
        } kinds[] = {
            {0x200, "Bitmap (*.BMP)|*.bmp|"},     {0x1, "Image (*.IMG)|*.img|"},
            {0x2, "Wall Sprite (*.WSP)|*.wsp|"},  {0x4, "Sky Image (*.SMG)|*.smg|"},
            {0x8, "ImageSeq (*.IMS)|*.ims|"},     {0x10, "Sprite (*.SPT)|*.spt|"},
            {0x20, "SpriteSeq (*.AND)|*.and|"},   {0x40, "Sprite3D (*.ANM)|*.anm|"},
            {0x400, "Pixmap (*.PMP)|*.pmp|"},
        };
        for (const auto& k : kinds)
            if (selector & k.bit) f += k.text;
    }
    return f;
}

std::string GetCurrentDir() {
    std::error_code ec;
    std::string d = fs::current_path(ec).string();
    // On failure current_path returns an empty path, and the result is then "/".
    if (d.empty() || d.back() != '/') d += '/';
    return d;
}

SplitName SplitPath(std::string_view name) {
    const std::string path = Paths::Slashes(TexturesDirectory + std::string(name));
    SplitName s;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        s.file = path;
    } else {
        s.dir = path.substr(0, slash);
        s.file = path.substr(slash + 1);
    }
    // Only the file part is searched, so a dot in a directory name is not taken for a type.
    const size_t dot = s.file.rfind('.');
    if (dot != std::string::npos) s.ext = s.file.substr(dot + 1);
    return s;
}

namespace {

// The extension after the last "." of the file part; none without a dot.
bool ExtensionOf(std::string_view path, std::string& ext) {
    const size_t slash = path.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return false;
    ext = std::string(file.substr(dot + 1));
    return true;
}

// Whether the filter ("desc|*.ext|desc|*.ext|") has a pattern of that type.
bool FilterHasType(std::string_view filter, const std::string& ext) {
    size_t pos = 0;
    for (;;) {
        const size_t bar = filter.find('|', pos);  // end of the description
        if (bar == std::string_view::npos) return false;
        const size_t end = filter.find('|', bar + 1);
        const std::string_view pattern = filter.substr(bar + 1, end == std::string_view::npos ? end : end - bar - 1);
        const size_t dot = pattern.rfind('.');
        if (dot != std::string_view::npos) {
            const std::string t(pattern.substr(dot + 1));
            if (strcasecmp(t.c_str(), ext.c_str()) == 0) return true;
        }
        if (end == std::string_view::npos) return false;
        pos = end + 1;
    }
}

// The weak form accepts a path whose last parts do not exist yet. If links cannot be resolved, the
// path is only tidied by its text.
fs::path Canonical(std::string_view name) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(Paths::Resolve(name)), ec);
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

}  // namespace

TextureNameCheck CheckTextureType(std::string_view path, std::string_view filter) {
    TextureNameCheck r;
    std::string ext;
    if (!ExtensionOf(path, ext)) {
        r.message = "You must supply a type.\n";
        return r;
    }
    if (!FilterHasType(filter, ext)) {
        r.message = "Type (*." + ext + ") is not allowed !\nYou can only use types listed in file-types list";
        return r;
    }
    r.ok = true;
    r.name = std::string(path);
    return r;
}

std::optional<std::string> TexturesRelative(std::string_view path) {
    const fs::path base = Canonical(TexturesDirectory);
    const fs::path file = Canonical(path);
    auto b = base.begin(), f = file.begin();
    // Comparing component by component keeps "textures2" from counting as inside "textures". A
    // base that ends in a separator yields an empty last component, which ends the loop.
    for (; b != base.end() && !b->empty(); ++b, ++f)
        if (f == file.end() || *f != *b) return std::nullopt;
    std::string rel;
    for (; f != file.end(); ++f) {
        if (f->empty()) continue;
        if (!rel.empty()) rel += '\\';
        rel += f->string();
    }
    // The textures directory itself is no picture name.
    if (rel.empty()) return std::nullopt;
    return rel;
}

TextureNameCheck CheckTextureName(std::string_view path, std::string_view filter) {
    TextureNameCheck r = CheckTextureType(path, filter);
    if (!r.ok) return r;
    // The type check has already set ok and put the full path in name; both are reset so that a
    // refusal below does not carry them.
    r.ok = false;
    r.name.clear();
    const std::optional<std::string> rel = TexturesRelative(path);
    if (!rel) {
        r.message = "File must be under the texture base directory:\n" + TexturesDirectory;
        return r;
    }
    r.ok = true;
    r.name = *rel;
    return r;
}
