#include "editcore/bmpconv.h"

#include <array>
#include <cstdlib>

#include "engine/game/gameini.h"
#include "engine/pictures/image.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "foundation/fixed.h"
#include "platform/displaypalette.h"
#include "platform/prompt.h"

BmpRGB BitmapKeyColor = {138, 69, 138};
int32_t BitmapKeyTolerance = 0;

namespace {

using DisplayPalette::FirstGameColour;
using DisplayPalette::LastGameColour;

uint8_t Nearest(const uint8_t* rgb, BmpRGB c) {
    int best = FirstGameColour;
    int32_t bestDistance = INT32_MAX;
    for (int i = FirstGameColour; i <= LastGameColour; ++i) {
        const int32_t dr = int32_t(c.red) - rgb[i * 3];
        const int32_t dg = int32_t(c.green) - rgb[i * 3 + 1];
        const int32_t db = int32_t(c.blue) - rgb[i * 3 + 2];
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8_t(best);
}

// Game colour matching for one conversion. Pictures repeat few colours, so
// the last answers are kept, one per slot of a small table.
class Matcher {
public:
    Matcher() : rgb_(GamePalette.Colours()) { keys_.fill(Empty); }

    uint8_t operator()(BmpRGB c) {
        const uint32_t key = uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
        const uint32_t slot = (key * 2654435761u) >> (32 - SlotBits);
        if (keys_[slot] != key) {
            keys_[slot] = key;
            values_[slot] = Nearest(rgb_, c);
        }
        return values_[slot];
    }

private:
    static constexpr int SlotBits = 12;
    static constexpr uint32_t Empty = 0xFFFFFFFFu;  // no colour has this key
    const uint8_t* rgb_;
    std::array<uint32_t, 1u << SlotBits> keys_;
    std::array<uint8_t, 1u << SlotBits> values_{};
};

bool IsKey(BmpRGB c) {
    auto near = [](uint8_t v, uint8_t key) { return std::abs(int32_t(v) - int32_t(key)) <= BitmapKeyTolerance; };
    return near(c.red, BitmapKeyColor.red) && near(c.green, BitmapKeyColor.green) &&
           near(c.blue, BitmapKeyColor.blue);
}

// The largest power of two not above n (n >= 1).
int32_t PowerBelow(int32_t n) {
    int32_t p = 1;
    while (p <= n / 2) p *= 2;
    return p;
}

// The sides of a picture that must have power-of-two sides: the bitmap's own,
// or after the user agrees the largest powers of two below them. False when
// the user declines.
bool BinarySides(const std::string& path, const BitMap& bm, int32_t& w, int32_t& h) {
    w = bm.width;
    h = bm.height;
    if (Log2(w) >= 0 && Log2(h) >= 0) return true;
    if (ShowUnownedPrompt(path + "\nIs not even binary sized !\nConvert to closest smaller size ?", "WARNING",
                          PromptButtons::OkCancel, PromptIcon::Question) != PromptAnswer::Ok)
        return false;
    if (Log2(w) < 0) w = PowerBelow(w);
    if (Log2(h) < 0) h = PowerBelow(h);
    return true;
}

// Converts the bitmap's pixels x < w, y < h into a picture whose pixel (x, y)
// is at(x, y); with a key, key-coloured pixels become 0.
template <class At>
void Convert(const BitMap& bm, int32_t w, int32_t h, bool key, At at) {
    Matcher match;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            const BmpRGB c = bm.GetRGB(x, y);
            at(x, y) = key && IsKey(c) ? uint8_t(0) : match(c);
        }
}

// The game colour of the mean colour of the bitmap's pixels x < w, y < h.
uint8_t Representative(const BitMap& bm, int32_t w, int32_t h) {
    uint64_t r = 0, g = 0, b = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const BmpRGB c = bm.GetRGB(x, y);
            r += c.red;
            g += c.green;
            b += c.blue;
        }
    const uint64_t n = uint64_t(w) * uint64_t(h);
    return Matcher()(BmpRGB{uint8_t(r / n), uint8_t(g / n), uint8_t(b / n)});
}

template <class Picture>
std::unique_ptr<Picture> ToImage(const std::string& path, bool key) {
    const std::unique_ptr<BitMap> bm = LoadBitMap(path);
    int32_t w = 0, h = 0;
    if (!BinarySides(path, *bm, w, h)) return nullptr;
    auto picture = std::make_unique<Picture>(w, h);
    Convert(*bm, w, h, key, [&](int32_t x, int32_t y) -> uint8_t& { return picture->At(x, y); });
    picture->repColour = Representative(*bm, w, h);
    return picture;
}

}  // namespace

uint8_t GameColourMatch(BmpRGB c) { return Nearest(GamePalette.Colours(), c); }

std::unique_ptr<Image> BmpToImage(const std::string& path) { return ToImage<Image>(path, false); }
std::unique_ptr<SkyImage> BmpToSkyImage(const std::string& path) { return ToImage<SkyImage>(path, false); }
std::unique_ptr<WallSprite> BmpToWallSprite(const std::string& path) { return ToImage<WallSprite>(path, true); }

std::unique_ptr<PixMap> BmpToPixMap(const std::string& path) {
    const std::unique_ptr<BitMap> bm = LoadBitMap(path);
    auto picture = std::make_unique<PixMap>(bm->width, bm->height);
    Convert(*bm, bm->width, bm->height, false, [&](int32_t x, int32_t y) -> uint8_t& { return picture->At(x, y); });
    return picture;
}

std::unique_ptr<Sprite> BmpToSprite(const std::string& path) {
    const std::unique_ptr<BitMap> bm = LoadBitMap(path);
    Sprite full(bm->width, bm->height);
    Convert(*bm, bm->width, bm->height, true, [&](int32_t x, int32_t y) -> uint8_t& { return full.At(x, y); });

    auto column = [&](int32_t x) {
        for (int32_t y = 0; y < full.height; ++y)
            if (full.At(x, y)) return true;
        return false;
    };
    auto row = [&](int32_t y) {
        for (int32_t x = 0; x < full.width; ++x)
            if (full.At(x, y)) return true;
        return false;
    };
    // The first line from the low end that shows a pixel (the last line when
    // none does); then from the high end down to that one + 1 the first that
    // shows one (that one + 1 when none does, the last when the low one is
    // the last). So one visible line still gives a side of 2.
    auto bounds = [](int32_t n, auto visible, int32_t& low, int32_t& high) {
        low = 0;
        while (low < n - 1 && !visible(low)) ++low;
        if (low == n - 1) {
            high = low;
            return;
        }
        high = n - 1;
        while (high > low + 1 && !visible(high)) --high;
    };
    int32_t left = 0, right = 0, bottom = 0, top = 0;
    bounds(full.width, column, left, right);
    bounds(full.height, row, bottom, top);

    auto sprite = std::make_unique<Sprite>(right - left + 1, top - bottom + 1);
    for (int32_t x = left; x <= right; ++x)
        for (int32_t y = bottom; y <= top; ++y) sprite->At(x - left, y - bottom) = full.At(x, y);
    return sprite;
}

std::unique_ptr<BitMap> BmpToGameBitMap(const std::string& path) {
    const std::unique_ptr<BitMap> bm = LoadBitMap(path);
    auto out = std::make_unique<BitMap>(bm->width, bm->height);
    Matcher match;
    for (int32_t y = 0; y < bm->height; ++y)
        for (int32_t x = 0; x < bm->width; ++x) out->SetIndex(x, y, match(bm->GetRGB(x, y)));
    std::array<PaletteEntry, 256> entries;
    DisplayPalette::Build(GamePalette.Colours(), entries);
    for (size_t i = 0; i < entries.size(); ++i) out->table[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
    return out;
}
