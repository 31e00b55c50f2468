// Floor and ceiling columns in 16-pixel blocks through the floor-row cache.
//
// The frame is cut into blocks of 16 columns aligned on column 160. The
// routine called for a column paints, in each of its rows, the rest of that
// row's block, and notes in the row's cache entry which surface painted which
// block; later columns of the block skip the rows their surface already
// painted there. The depth of a row is divided out once per surface height
// and kept in the entry; the texture coordinates of a block are computed from
// that depth afresh, so a cached row paints exactly what a fresh one would.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/pictures/image.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/reftex.h"
#include "engine/render/colrows.h"
#include "engine/render/columns.h"
#include "engine/render/rendervars.h"

namespace Columns {
namespace {

constexpr int32_t FarDepth = 0x7FFFFFFF;

// Depth of row r for a surface at relHeight (16.16) from the eye. A row on
// the horizon, a quotient that would not fit, and a row on the far side of
// the horizon from its surface all count as infinitely far.
int32_t RowDepth(int32_t relHeight, int32_t r, int32_t horizon) {
    const int64_t dy = static_cast<int64_t>(r - 120) * 65536 - horizon;
    const int64_t num = static_cast<int64_t>(relHeight) * (int64_t(1) << 24);
    if (dy == 0 || std::llabs(dy) / 4 < std::llabs(num) >> 32) return FarDepth;
    const int64_t z = num / dy;
    return z < 0 ? FarDepth : static_cast<int32_t>(z);
}

// The first row from r to r1 whose number is not `number` (!Same), or is
// (Same); r1 + 1 when there is none. Sixteen rows are compared at a time;
// the padding after the last frame row makes the reads past r1 safe.
template <bool Same>
int32_t FirstRow(int32_t r, int32_t r1, uint16_t number) {
#if defined(__SSE2__)
    const __m128i n = _mm_set1_epi16(static_cast<short>(number));
    for (; r <= r1; r += 16) {
        const auto* keys = reinterpret_cast<const __m128i*>(FloorRowKeys + r);
        const __m128i lo = _mm_cmpeq_epi16(_mm_loadu_si128(keys), n);
        const __m128i hi = _mm_cmpeq_epi16(_mm_loadu_si128(keys + 1), n);
        uint32_t hits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)));  // a bit a row
        if (!Same) hits ^= 0xFFFF;
        if (hits) return std::min(r + __builtin_ctz(hits), r1 + 1);
    }
    return r1 + 1;
#else
    while (r <= r1 && (FloorRowKeys[r] == number) != Same) ++r;
    return r;
#endif
}

// Relative heights: the flat floors from the eye's 16.16 height, the
// textured ones from its whole part.
int32_t FlatRelHeight(int32_t value) {
    return Saturate32(static_cast<int64_t>(value) * 65536 - TheCamera.eyeYFixed);
}
int32_t TexturedRelHeight(int32_t value) {
    return Saturate32((static_cast<int64_t>(value) - TheCamera.eyeY) * 65536);
}

// A floor or ceiling column's rows and surface, as found by FloorColumn.
struct FloorSpan {
    const DrawObj* d;
    int32_t value, relHeight, horizon;
    int32_t c0, j;      // the block's first column less 160, this column's place in it
    int32_t r0, r, r1;  // the span's first row, the first row to paint, its last row
    uint16_t number;
    bool mayPass;       // rows painted in the block by the surface are passed over
};

bool SameSurface(const FloorSpan& f, int32_t r) {
    const FloorRowEntry& e = FloorRowCache[r];
    return e.room == f.d->room && e.block == f.c0 && e.relHeight == f.relHeight && e.horizon == f.horizon;
}

// A real surface number, one with a run of rows.
bool HasRun(uint16_t number) { return number != FloorKeyTable::NoSurface && number != FloorKeyTable::Unnumbered; }

// A column's span of rows and its surface's number, in one word.
struct SpanRows {
    int16_t r0, r1;
    uint16_t number;
};

// Paints the rows of the span that its surface did not paint in the block,
// each from the column's place to the block's end. Out of line, and with few
// enough arguments to be jumped to: most columns pass over all their rows
// before it is called.
template <int32_t (*RelHeightOf)(int32_t), typename MakePainter>
[[gnu::noinline]] void PaintFloorRows(const DrawObj& d, int32_t value, SpanRows rows, MakePainter make) {
    const int32_t j = CurrentColumnOffset & 15;
    FloorSpan f{&d, value, RelHeightOf(value), FloorKeys.Horizon(), CurrentColumnOffset & ~15, j, rows.r0, rows.r0,
                rows.r1, rows.number, j != 0 && d.room};
    // The rows before the first one that differs were painted.
    if (f.mayPass) {
        if (f.number == FloorKeyTable::Unnumbered) {
            while (f.r <= f.r1 && SameSurface(f, f.r)) ++f.r;
            if (f.r > f.r1) return;
        } else {
            f.r = FirstRow<false>(f.r, f.r1, f.number);
            if (f.r > f.r1) {
                FloorKeys.Extend(f.number, f.r0, f.r1);
                return;
            }
        }
    }
    const auto paint = make();
    const int32_t right = ViewWindow.right < FrameWidth - 1 ? ViewWindow.right : FrameWidth - 1;
    const int32_t last = std::min(right - (160 + f.c0), int32_t(15));  // the view window may end the block
    const int32_t light = f.value == d.floorHeight ? d.floorLight : d.ceilingLight;
    const uint16_t keep = d.room ? f.number : FloorKeyTable::NoSurface;
    // Without a number of its own the surface asks every entry.
    const bool askEntries = f.mayPass && f.number == FloorKeyTable::Unnumbered;
    // What every row needs, read once: the frame's byte stores could alias
    // any of it and have it read again for each row.
    const Room* const room = d.room;
    const int32_t relHeight = f.relHeight, horizon = f.horizon, c0 = f.c0, r1 = f.r1;
    const int shift = DepthShift;
    const uint8_t* const shadeMap = ShadeMap;
    const int32_t maxLevel = MaxShadeLevel;
    uint8_t* const blockTop = Pixel(160 + c0, 0);
    int32_t r = f.r;
    for (;;) {
        const int32_t end = f.mayPass && !askEntries ? FirstRow<true>(r, r1, f.number) : r1 + 1;
        for (; r < end; ++r) {
            // An unnumbered row whose entry shows it painted is passed over;
            // it takes the surface's number, which its entry names.
            if (f.mayPass && FloorRowKeys[r] == FloorKeyTable::Unnumbered && SameSurface(f, r)) {
                FloorRowKeys[r] = keep;
                continue;
            }
            FloorRowEntry& e = FloorRowCache[r];
            if (e.relHeight != relHeight || e.horizon != horizon) {
                e.depth = RowDepth(relHeight, r, horizon);
                e.relHeight = relHeight;
                e.horizon = horizon;
            }
            e.room = room;
            e.block = c0;
            FloorKeys.Drop(FloorRowKeys[r]);
            FloorRowKeys[r] = keep;
            const int32_t depth = e.depth;
            // ShadeMapRow((depth >> DepthShift) - light) from the values read above.
            int32_t level = (depth >> shift) - light;
            level = level < 0 ? 0 : level > maxLevel ? maxLevel : level;
            const uint8_t* shade = shadeMap ? shadeMap + static_cast<uint32_t>(level) * 256u : IdentityShadeRow.data();
            paint(blockTop + static_cast<size_t>(r) * FrameWidth, j, last, shade, depth, c0);
        }
        if (r <= r1) r = FirstRow<false>(r, r1, f.number);
        if (r > r1) break;
    }
    // Every row of the span keeps the surface's number now.
    if (HasRun(keep)) FloorKeys.Extend(keep, f.r0, r1);
}

// A floor or ceiling column. Every row of the span is painted from this
// column to the end of its block, except, after a block's first column, the
// rows whose entries show them painted there by the same surface (room,
// block, relative height, horizon). The blocks are 16 columns wide, aligned
// on column 160. make() gives the row painter, which is made only when some
// row needs painting: paint(row pixels of the block, first place, last
// place, shade row, depth, block offset).
//
// Most calls find every row painted: a span inside its surface's run of rows
// returns here at once, before anything else is looked at.
template <int32_t (*RelHeightOf)(int32_t), typename MakePainter>
inline void FloorColumn(DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo, MakePainter make) {
    // The column must be the one swept, inside the frame and the view window.
    const int32_t x = d.column;
    RowSpan s;
    if (x != CurrentColumnOffset + 160 || static_cast<uint32_t>(x) >= uint32_t(FrameWidth) || x > ViewWindow.right ||
        !s.Make(d, rowFrom, rowTo))
        return;
    const int32_t c0 = CurrentColumnOffset & ~15, j = CurrentColumnOffset & 15;
    const uint16_t number =
        d.room ? FloorKeys.Number(d.room, c0, RelHeightOf(value), FloorKeys.Horizon()) : FloorKeyTable::NoSurface;
    if (j != 0 && d.room && FloorKeys.Covers(number, s.r0, s.r1)) return;
    PaintFloorRows<RelHeightOf>(d, value, SpanRows{int16_t(s.r0), int16_t(s.r1), number}, make);
}

// Fills the n pixels (1 to 16) from p on with c: two stores that may
// overlap, of the widest size that fits.
void FillShort(uint8_t* p, int32_t n, uint8_t c) {
    const uint64_t eight = 0x0101010101010101ull * c;
    if (n >= 8) {
        std::memcpy(p, &eight, 8);
        std::memcpy(p + n - 8, &eight, 8);
    } else if (n >= 4) {
        const auto four = static_cast<uint32_t>(eight);
        std::memcpy(p, &four, 4);
        std::memcpy(p + n - 4, &four, 4);
    } else {
        for (int32_t k = 0; k < n; ++k) p[k] = c;
    }
}

void FlatFloor(uint8_t colour, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    FloorColumn<FlatRelHeight>(d, value, rowFrom, rowTo, [colour] {
        return [colour](uint8_t* row, int32_t j, int32_t last, const uint8_t* shade, int32_t, int32_t) {
            FillShort(row + j, last + 1 - j, shade[colour]);
        };
    });
}

// Paints the n pixels (at most 16) from `from` on of a row from the picture,
// stepping (u, v) by (du, dv) a pixel; the texel of (u, v) is column
// (u >> 16) & wMask, row (v >> 16) & hMask. Everything arrives by value so
// that the loop keeps it in registers: the byte stores could otherwise alias
// anything read through a pointer or reference.
void TextureSpan(uint8_t* from, int32_t n, const uint8_t* shade, const uint8_t* pixels, uint32_t wMask,
                 uint32_t hMask, int log2H, uint32_t u, uint32_t v, uint32_t du, uint32_t dv) {
#if defined(__SSE2__)
    // The texel offsets of four pixels at a time, with the picture column
    // taken as (u >> (16 - log2H)) & (wMask << log2H), which is the column
    // already moved to its place.
    alignas(16) uint32_t at[16];
    __m128i us = _mm_setr_epi32(static_cast<int>(u), static_cast<int>(u + du), static_cast<int>(u + 2 * du),
                                static_cast<int>(u + 3 * du));
    __m128i vs = _mm_setr_epi32(static_cast<int>(v), static_cast<int>(v + dv), static_cast<int>(v + 2 * dv),
                                static_cast<int>(v + 3 * dv));
    const __m128i du4 = _mm_set1_epi32(static_cast<int>(4 * du)), dv4 = _mm_set1_epi32(static_cast<int>(4 * dv));
    const __m128i columns = _mm_set1_epi32(static_cast<int>(wMask << log2H));
    const __m128i rows = _mm_set1_epi32(static_cast<int>(hMask));
    const __m128i shift = _mm_cvtsi32_si128(16 - log2H);
    for (int32_t k = 0; k < n; k += 4) {
        const __m128i c = _mm_and_si128(_mm_srl_epi32(us, shift), columns);
        const __m128i r = _mm_and_si128(_mm_srli_epi32(vs, 16), rows);
        _mm_store_si128(reinterpret_cast<__m128i*>(at + k), _mm_add_epi32(c, r));
        us = _mm_add_epi32(us, du4);
        vs = _mm_add_epi32(vs, dv4);
    }
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        from[k] = shade[pixels[at[k]]];
        from[k + 1] = shade[pixels[at[k + 1]]];
        from[k + 2] = shade[pixels[at[k + 2]]];
        from[k + 3] = shade[pixels[at[k + 3]]];
    }
    for (; k < n; ++k) from[k] = shade[pixels[at[k]]];
#else
    for (uint8_t* p = from; p < from + n; ++p) {
        *p = shade[pixels[(((u >> 16) & wMask) << log2H) + ((v >> 16) & hMask)]];
        u += du;
        v += dv;
    }
#endif
}

// The textured floor: one texel per map unit, fixed to the map. The block's
// start values come from the row's depth and the block's first column;
// `scale` s draws the picture 2^s times larger.
void TexturedFloor(const Image& img, int32_t scale, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    if (!img.pixels || scale < ScaledTexture::MinScale || scale > ScaledTexture::MaxScale) return;
    FloorColumn<TexturedRelHeight>(d, value, rowFrom, rowTo, [&img, scale] {
        return [pixels = img.pixels.get(), wMask = static_cast<uint32_t>(img.widthMask),
                hMask = static_cast<uint32_t>(img.heightMask), log2H = img.log2Height,
                sn = int64_t(TheCamera.viewSin), cs = int64_t(TheCamera.viewCos),
                camX = int64_t(TheCamera.eyeXFixed), camZ = int64_t(TheCamera.eyeZFixed),
                scale](uint8_t* row, int32_t j, int32_t last, const uint8_t* shade, int32_t depth, int32_t c0) {
            const int shift = 16 - scale;
            const int64_t z = depth;
            const int64_t x = (static_cast<int64_t>(c0 - 1) * z) >> 8;
            int64_t du = static_cast<int32_t>((-z * sn) >> 24);
            int64_t dv = static_cast<int32_t>((z * cs) >> 24);
            int64_t u = static_cast<int32_t>(static_cast<uint32_t>((-x * sn - z * cs) >> 16) -
                                             static_cast<uint32_t>(camX) - static_cast<uint32_t>(du));
            int64_t v = static_cast<int32_t>(static_cast<uint32_t>((x * cs - z * sn) >> 16) -
                                             static_cast<uint32_t>(camZ) - static_cast<uint32_t>(dv));
            if (scale != 0) {
                u = (u * (int64_t(1) << shift)) >> 16;
                v = (v * (int64_t(1) << shift)) >> 16;
                du = (du * (int64_t(1) << shift)) >> 16;
                dv = (dv * (int64_t(1) << shift)) >> 16;
            }
            const uint32_t uu = static_cast<uint32_t>(u) + static_cast<uint32_t>(j) * static_cast<uint32_t>(du);
            const uint32_t vv = static_cast<uint32_t>(v) + static_cast<uint32_t>(j) * static_cast<uint32_t>(dv);
            TextureSpan(row + j, last + 1 - j, shade, pixels, wMask, hMask, log2H, uu, vv,
                        static_cast<uint32_t>(du), static_cast<uint32_t>(dv));
        };
    });
}

}  // namespace

void ImageFloorTextured(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    TexturedFloor(static_cast<const Image&>(t), 0, d, value, rowFrom, rowTo);
}

void ImageFloorFlat(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    FlatFloor(static_cast<const Image&>(t).repColour, d, value, rowFrom, rowTo);
}

void PolyFloorFlat(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    FlatFloor(static_cast<const Poly&>(t).colour, d, value, rowFrom, rowTo);
}

// The target must be an Image (or drawn from one); anything else draws nothing.
void ScaledFloor(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    const auto& st = static_cast<const ScaledTexture&>(t);
    if (const auto* img = dynamic_cast<const Image*>(st.GetTarget()))
        TexturedFloor(*img, st.Exponent(), d, value, rowFrom, rowTo);
}

}  // namespace Columns
