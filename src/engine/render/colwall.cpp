// Wall columns: textured, see-through, flat, the sky, and the scaled forms.
#include "engine/pictures/image.h"
#include "engine/pictures/poly.h"
#include "engine/pictures/reftex.h"
#include "engine/render/colrows.h"
#include "engine/render/columns.h"
#include "engine/render/rendervars.h"

namespace Columns {
namespace {

enum WallMode { Shaded, Unshaded, UnshadedEdged, SeeThroughShaded, SeeThroughUnshaded };

// A textured wall column: the picture's row `value` sits exactly at the
// part's bottom edge, d.depth8 picture rows per screen row, repeating
// vertically; see-through modes leave colour 0 unpainted but still step.
template <WallMode M>
void TexturedWall(const Image& img, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    RowSpan s;
    if (!img.pixels || !ColumnInFrame(d) || !s.Make(d, rowFrom, rowTo)) return;
    const uint32_t hMask = static_cast<uint32_t>(img.heightMask);
    const uint8_t* column =
        img.pixels.get() + (static_cast<size_t>(static_cast<uint32_t>(d.texColumn) & static_cast<uint32_t>(img.widthMask))
                            << img.log2Height);
    const int64_t step = d.depth8;
    uint32_t v = ((static_cast<uint32_t>(value) & hMask) << 16) +
                 static_cast<uint32_t>(((static_cast<int64_t>(s.r0) * 65536 - rowFrom) * step) >> 16);
    const uint8_t* shade = d.shadeRow ? d.shadeRow : ShadeMapRow(0);
    const auto put = [shade](uint8_t* p, uint8_t t) {
        if constexpr (M == Shaded) {
            *p = shade[t];
        } else if constexpr (M == SeeThroughShaded) {
            if (t) *p = shade[t];
        } else if constexpr (M == SeeThroughUnshaded) {
            if (t) *p = t;
        } else {
            *p = t;
        }
    };
    // Two rows a turn: the loop's own steps are paid once for both.
    const uint32_t du = static_cast<uint32_t>(step);
    uint8_t* p = Pixel(d.column, s.r0);
    int32_t n = s.r1 - s.r0 + 1;
    for (; n >= 2; n -= 2, p += 2 * FrameWidth, v += 2 * du) {
        const uint8_t t0 = column[(v >> 16) & hMask];
        const uint8_t t1 = column[((v + du) >> 16) & hMask];
        put(p, t0);
        put(p + FrameWidth, t1);
    }
    if (n) put(p, column[(v >> 16) & hMask]);
    if constexpr (M == UnshadedEdged) {
        const uint8_t edge = EdgeColour(img.repColour);
        *Pixel(d.column, s.r0) = edge;
        if (s.r1 > s.r0) *Pixel(d.column, s.r1) = edge;
    }
}

// A flat column: `fill` between the ends, `edge` at rows r0 and r1.
void FlatColumn(const RowSpan& s, int32_t x, uint8_t fill, uint8_t edge) {
    uint8_t* p = Pixel(x, s.r0);
    *p = edge;
    // Four rows a turn, then the rest.
    uint8_t* q = p + FrameWidth;
    int32_t n = s.r1 - s.r0 - 1;
    for (; n >= 4; n -= 4, q += 4 * FrameWidth) {
        q[0] = fill;
        q[FrameWidth] = fill;
        q[2 * FrameWidth] = fill;
        q[3 * FrameWidth] = fill;
    }
    for (; n > 0; --n, q += FrameWidth) *q = fill;
    if (s.r1 > s.r0) *Pixel(x, s.r1) = edge;
}

// Calls the target's entry with the column, the step and the row offset
// scaled by 2^-s (s < 0 enlarges the numbers, so the picture shows smaller);
// the record's values are put back afterwards.
void ScaledWall(const Texture& t, int entry, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    const auto& st = static_cast<const ScaledTexture&>(t);
    const Texture* target = st.GetTarget();
    const int32_t sc = st.Exponent();
    if (!target) return;
    const int32_t column = d.texColumn, step = d.depth8;
    auto scale = [sc](int32_t v) {
        if (sc < 0) return static_cast<int32_t>(static_cast<uint32_t>(v) << -sc);
        return v >> sc;
    };
    d.texColumn = scale(column);
    d.depth8 = scale(step);
    target->Draw(entry, d, scale(value), rowFrom, rowTo);
    d.texColumn = column;
    d.depth8 = step;
}

}  // namespace

void ImageWallShaded(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    TexturedWall<Shaded>(static_cast<const Image&>(t), d, value, rowFrom, rowTo);
}

void ImageWallEdged(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    TexturedWall<UnshadedEdged>(static_cast<const Image&>(t), d, value, rowFrom, rowTo);
}

void ImageWallFlat(const Texture& t, DrawObj& d, int32_t, int32_t rowFrom, int32_t rowTo) {
    const auto& img = static_cast<const Image&>(t);
    RowSpan s;
    if (!ColumnInFrame(d) || !s.Make(d, rowFrom, rowTo)) return;
    const uint8_t edge = EdgeColour(img.repColour);
    const bool side = d.column == d.firstColumn || d.column == d.lastColumn;
    FlatColumn(s, d.column, side ? edge : img.repColour, edge);
}

void WallSpriteShaded(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    TexturedWall<SeeThroughShaded>(static_cast<const Image&>(t), d, value, rowFrom, rowTo);
}

void WallSpriteUnshaded(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    TexturedWall<SeeThroughUnshaded>(static_cast<const Image&>(t), d, value, rowFrom, rowTo);
}

// One texel covers 2 x 2 pixels; a full turn spans 1800 columns. The sky
// paints no floor, so the rows forget their floor-row cache entries.
void Sky(const Texture& t, DrawObj& d, int32_t, int32_t rowFrom, int32_t rowTo) {
    const auto& img = static_cast<const Image&>(t);
    RowSpan s;
    if (!img.pixels || !ColumnInFrame(d) || !s.Make(d, rowFrom, rowTo)) return;
    const uint32_t hMask = static_cast<uint32_t>(img.heightMask);
    const int32_t c = ((SkyOffset() - CurrentColumnOffset) >> 1) & img.widthMask;
    const uint8_t* column = img.pixels.get() + (static_cast<size_t>(c) << img.log2Height);
    uint32_t v = ((static_cast<uint32_t>((s.r0 - SkyRowOffset()) >> 1)) & hMask) << 16;
    uint8_t* p = Pixel(d.column, s.r0);
    for (int32_t r = s.r0; r <= s.r1; ++r, p += FrameWidth, v += 0x8000) *p = column[(v >> 16) & hMask];
    ForgetFloorRows(s.r0, s.r1);
}

void PolyWallShaded(const Texture& t, DrawObj& d, int32_t, int32_t rowFrom, int32_t rowTo) {
    const uint8_t colour = static_cast<const Poly&>(t).colour;
    RowSpan s;
    if (!ColumnInFrame(d) || !s.Make(d, rowFrom, rowTo)) return;
    const uint8_t c = (d.shadeRow ? d.shadeRow : ShadeMapRow(0))[colour];
    uint8_t* p = Pixel(d.column, s.r0);
    for (int32_t r = s.r0; r <= s.r1; ++r, p += FrameWidth) *p = c;
    ForgetFloorRows(s.r0, s.r1);
}

void PolyWallEdged(const Texture& t, DrawObj& d, int32_t, int32_t rowFrom, int32_t rowTo) {
    const uint8_t colour = static_cast<const Poly&>(t).colour;
    RowSpan s;
    if (!ColumnInFrame(d) || !s.Make(d, rowFrom, rowTo)) return;
    FlatColumn(s, d.column, colour, EdgeColour(colour));
}

void ImageFloorEdged(const Texture& t, DrawObj& d, int32_t, int32_t rowFrom, int32_t rowTo) {
    const uint8_t colour = static_cast<const Image&>(t).repColour;
    RowSpan s;
    if (!ColumnInFrame(d) || !s.Make(d, rowFrom, rowTo)) return;
    FlatColumn(s, d.column, colour, EdgeColour(colour));
}

void PolyFloorEdged(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    PolyWallEdged(t, d, value, rowFrom, rowTo);
}

void ScaledWall0(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    ScaledWall(t, 0, d, value, rowFrom, rowTo);
}

void ScaledWall2(const Texture& t, DrawObj& d, int32_t value, int32_t rowFrom, int32_t rowTo) {
    ScaledWall(t, 2, d, value, rowFrom, rowTo);
}

}  // namespace Columns
