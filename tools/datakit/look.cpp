/*
 * Builds a PNG contact sheet from a written data set: it gathers the texture files, reads each
 * into palette indices, packs them into rows and paints them enlarged through the palette.
 * PixelsOf brings three picture classes to one plain form, so the loops after it need not know
 * them. Layout finishes before the canvas is allocated, because the sheet's height depends on it;
 * pics and at stay parallel by index.
 */
#include "look.h"

#include <algorithm>
#include <filesystem>

#include "engine/pictures/image.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"
#include "foundation/palette.h"
#include "datakit.h"
#include "png.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {

struct Pic {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // row-major, top row first
};

// The picture's pixels top row first, or nothing for pictures without pixels.
Pic PixelsOf(Texture& t) {
    Pic p;
    if (auto* img = dynamic_cast<Image*>(&t); img && img->pixels) {
        p.w = img->Width();
        p.h = img->Height();
        for (int y = p.h - 1; y >= 0; --y)
            for (int x = 0; x < p.w; ++x) p.px.push_back(img->At(x, y));
    } else if (auto* s = dynamic_cast<Sprite*>(&t); s && s->pixels) {
        p.w = s->width;
        p.h = s->height;
        for (int y = p.h - 1; y >= 0; --y)
            for (int x = 0; x < p.w; ++x) p.px.push_back(s->At(x, y));
    } else if (auto* m = dynamic_cast<PixMap*>(&t); m && m->pixels) {
        p.w = m->width;
        p.h = m->height;
        for (int y = p.h - 1; y >= 0; --y)
            for (int x = 0; x < p.w; ++x) p.px.push_back(m->At(x, y));
    }
    // A null pixel buffer or another class leaves w at 0, which PictureSheet uses to skip the
    // picture.
    return p;
}

}  // namespace

std::vector<uint8_t> PictureSheet(const std::string& dir) {
    Palette pal;
    {
        ibstream in;
        if (in.Open((fs::path(dir) / "game.pal").string())) in >> pal;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(dir) / "textures"))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no specified order, so sorting keeps the sheet repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Pic> pics;
    for (const fs::path& f : files) {
        const std::string ext = f.extension().string();
        if (ext != ".img" && ext != ".wsp" && ext != ".smg" && ext != ".spt" && ext != ".pmp") continue;
        std::unique_ptr<Texture> t = ReadTextureFrom(f.string());
        Pic p = PixelsOf(*t);
        if (p.w) pics.push_back(std::move(p));
    }
    // Rows of pictures at twice their size, on a grey that shows colour 0.
    const int sheetW = 1100, gap = 6, scale = 2;
    int x = gap, y = gap, rowH = 0;
    struct Place {
        int x, y;
    };
    std::vector<Place> at;
    for (const Pic& p : pics) {
        // Wraps when the doubled width plus a gap would pass the edge: 64-pixel pictures advance x
        // by 134, so eight fit (the eighth starts at 944) and the ninth, at 1078, wraps.
        if (x + p.w * scale + gap > sheetW) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        at.push_back({x, y});
        x += p.w * scale + gap;
        rowH = std::max(rowH, p.h * scale);
    }
    // y is still the top of the last row, so its height is added here; with no pictures this gives
    // 12.
    const int sheetH = y + rowH + gap;
    std::vector<uint8_t> rgb(size_t(sheetW) * size_t(sheetH) * 3, 90);
    const uint8_t* c = pal.Colours();
    for (size_t i = 0; i < pics.size(); ++i)
        for (int py = 0; py < pics[i].h * scale; ++py)
            for (int px = 0; px < pics[i].w * scale; ++px) {
                // Integer division repeats each source pixel in a 2 by 2 block: py 0 and 1 both
                // read row 0.
                const uint8_t v = pics[i].px[size_t(py / scale) * size_t(pics[i].w) + size_t(px / scale)];
                if (!v) continue;
                uint8_t* o = &rgb[(size_t(at[i].y + py) * sheetW + size_t(at[i].x + px)) * 3];
                o[0] = c[v * 3];
                o[1] = c[v * 3 + 1];
                o[2] = c[v * 3 + 2];
            }
    return PngImage(sheetW, sheetH, rgb);
}

}  // namespace datakit
